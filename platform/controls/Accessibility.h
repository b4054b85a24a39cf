#pragma once

#include <QString>

namespace datora {

// Screen readers see our windows as windows and our labels as static text, each named by its
// caption, and our buttons as push buttons named by their caption whose press action has
// Alt+letter as its key binding. Installed once, when the first form is made.
void InstallControlAccessibility();

// A caption as a screen reader reads it: "&" marks dropped, "&&" read as "&".
QString AccessibleCaption(const QString& caption);

} // namespace datora
