#include "platform/application/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace datora {

QString ErrorBoxText(const QString& message) {
    return message + QLatin1Char('.');
}

void ShowErrorBox(const QString& caption, const QString& message, const QIcon& windowIcon) {
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, ErrorBoxText(message), QMessageBox::Ok);
    box.setObjectName("ErrorBox");
    // A message is text, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (!windowIcon.isNull()) {
        box.setWindowIcon(windowIcon);
    }
    box.exec();
    if (previous && previous->isVisible()) {
        previous->activateWindow();
    }
}

} // namespace datora
