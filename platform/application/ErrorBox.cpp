#include "platform/application/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace datora {

namespace {

// The window the box belongs to: the active one, else the main window when it is shown.
QWidget* ErrorBoxOwner(QWidget* mainWindow) {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    // A hidden window cannot hold the box: on Wayland it has no surface to be the parent.
    if (mainWindow != nullptr && mainWindow->window()->isVisible()) {
        return mainWindow->window();
    }
    return nullptr;
}

// The box's text in the user's language: the message, translated under "Exception" when it is
// one of the program's failures (any other text stays as it is), and the full stop after it
// as the language writes one ("%1。" in Japanese); in English, ErrorBoxText's.
QString TranslatedBoxText(const QString& message) {
    return QCoreApplication::translate("Exception", "%1.")
        .arg(QCoreApplication::translate("Exception", message.toUtf8().constData()));
}

} // namespace

QString ErrorBoxText(const QString& message) {
    return message + QLatin1Char('.');
}

void ShowErrorBox(const QString& caption, const QString& message, const QIcon& windowIcon,
                  QWidget* mainWindow) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // On the heap and guarded: should its owner go while the box is open, the owner takes it
    // along and the box must not be deleted twice.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, caption, TranslatedBoxText(message), QMessageBox::Ok,
                        ErrorBoxOwner(mainWindow));
    box->setObjectName("ErrorBox");
    // A message is text, never markup.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    if (!windowIcon.isNull()) {
        box->setWindowIcon(windowIcon);
    }
    box->exec();
    delete box.data();
    if (previous && previous->isVisible()) {
        previous->activateWindow();
    }
}

} // namespace datora
