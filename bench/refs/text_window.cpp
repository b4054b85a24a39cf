// The floor of any Qt window that shows text: the bare window, painting a few lines with
// QPainter in the application font, so the font machinery is loaded and used.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int line = painter.fontMetrics().height();
        const char* const lines[] = {"March 2024", "Sun Mon Tue Wed Thu Fri Sat",
                                     "1 2 3 4 5 6 7 8 9 10 11 12 13 14", "Orlen's Datora"};
        int y = line;
        for (const char* text : lines) {
            painter.drawText(8, y, QString::fromLatin1(text));
            y += line;
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TextWindow window;
    window.resize(427, 273);
    window.show();
    return QApplication::exec();
}
