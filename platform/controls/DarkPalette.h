#pragma once

#include <QPalette>

class QStyle;

namespace datora {

// Whether the palette paints dark text on light windows.
bool IsLightPalette(const QPalette& palette);

// A dark palette for a theme whose palette is light: the style's own dark variant where one is
// installed (a style named "<style>-Dark", as Adwaita has), otherwise one derived from the
// theme's palette (DerivedDarkPalette).
QPalette DarkPaletteFor(const QPalette& theme, const QStyle* style);

// The theme's palette with every colour's lightness turned over (light faces become dark ones,
// dark text light), hues and saturations kept; selection colours, which already read on both,
// and links are kept as they are.
QPalette DerivedDarkPalette(const QPalette& theme);

} // namespace datora
