// The floor of any Qt window: an application and one empty top-level widget of the size of
// Datora's main window, shown. Nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(427, 273);
    window.show();
    return QApplication::exec();
}
