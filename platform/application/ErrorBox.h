#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace datora {

// The error box: a message box with the stop icon and one OK button, captioned with the
// application title, reading the message (in the user's language, where a translation has it)
// followed by ".". It belongs to the program's active window, or when none is active to
// mainWindow's window while that is shown, so that the window system places it over that
// window (on Wayland it is the box's parent toplevel); it stays modal over all of the
// program's windows. Afterwards the window that was active before is active again.
void ShowErrorBox(const QString& caption, const QString& message, const QIcon& windowIcon = {},
                  QWidget* mainWindow = nullptr);

// The text the box shows for a message: the message and a full stop, always.
QString ErrorBoxText(const QString& message);

} // namespace datora
