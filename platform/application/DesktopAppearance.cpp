/*
 * Switches the application between the palette captured at construction and a dark one derived
 * from it.
 */
#include "platform/application/DesktopAppearance.h"

#include "platform/controls/DarkPalette.h"

#include <QApplication>

namespace datora {

TDesktopAppearance::TDesktopAppearance() : theme_(QApplication::palette()) {}

void TDesktopAppearance::Apply(const TDesktopPreferences& preferences) {
    // Judged by the captured palette, because the application's current one may already be dark.
    const bool dark = preferences.colorScheme == TColorScheme::PreferDark && IsLightPalette(theme_);
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    QApplication::setPalette(dark ? DarkPaletteFor(theme_, QApplication::style()) : theme_);
}

} // namespace datora
