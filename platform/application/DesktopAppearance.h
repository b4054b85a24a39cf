#pragma once

#include "platform/application/DesktopSettings.h"

#include <QPalette>

namespace datora {

// The program's palette by the desktop's colour scheme: with "prefer dark" and a theme whose
// palette is light, a dark one (DarkPaletteFor); otherwise the theme's own, unchanged. Made
// after the Qt application, whose palette at that time is the theme's.
class TDesktopAppearance {
public:
    TDesktopAppearance();
    // Sets the application's palette for the preferences; every window repaints on a change.
    void Apply(const TDesktopPreferences& preferences);

private:
    QPalette theme_;
    bool dark_ = false;
};

} // namespace datora
