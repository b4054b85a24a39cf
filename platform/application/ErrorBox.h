#pragma once

#include <QIcon>
#include <QString>

namespace datora {

// The error box: a message box with the stop icon and one OK button, captioned with the
// application title, reading the message followed by ".". Modal over all of the program's
// windows; afterwards the window that was active before is active again.
void ShowErrorBox(const QString& caption, const QString& message, const QIcon& windowIcon = {});

// The text the box shows for a message: the message and a full stop, always.
QString ErrorBoxText(const QString& message);

} // namespace datora
