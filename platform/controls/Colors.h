#pragma once

#include "platform/controls/Contrast.h"

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <initializer_list>

class QWidget;

namespace datora {

// A colour is either a fixed RGB value (red in the low byte, green next, blue third) or a
// system colour (high bit set), which resolves from the palette of the widget it paints.
using TColor = std::int32_t;

inline constexpr TColor kSystemColorFlag = static_cast<TColor>(0x80000000u);

inline constexpr TColor clWindow = kSystemColorFlag | 5;
inline constexpr TColor clWindowText = kSystemColorFlag | 8;
inline constexpr TColor clBtnFace = kSystemColorFlag | 15;
inline constexpr TColor clHighlight = kSystemColorFlag | 13;
inline constexpr TColor clHighlightText = kSystemColorFlag | 14;
inline constexpr TColor clBtnShadow = kSystemColorFlag | 16;
inline constexpr TColor clBtnHighlight = kSystemColorFlag | 20;
inline constexpr TColor cl3DDkShadow = kSystemColorFlag | 21;
inline constexpr TColor cl3DLight = kSystemColorFlag | 22;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;

constexpr TColor RGBColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

constexpr bool IsSystemColor(TColor color) {
    return (color & kSystemColorFlag) != 0;
}

// The group of its palette a widget paints with now: disabled, or that of an active or an
// inactive window.
QPalette::ColorGroup PaintGroup(const QWidget& widget);

// The colour as it paints from palette's group (a fixed colour is what it says).
QColor ColorToQColor(TColor color, const QPalette& palette, QPalette::ColorGroup group);
// The colour as widget paints it now: its own palette, in its present group.
QColor ColorToQColor(TColor color, const QWidget& widget);

// The RGB value of the colour as widget paints it now, in the TColor byte order.
TColor ColorToRGB(TColor color, const QWidget& widget);

// The colour to paint color with on the given backgrounds of widget. A system colour is the
// theme's own pairing and paints as it resolves; so does a fixed colour on fixed backgrounds,
// which the design chose together. A fixed colour on a theme's colour keeps its value while it
// reads by rule against those backgrounds, and moves in lightness otherwise.
QColor ColorOn(TColor color, std::initializer_list<TColor> backgrounds, const QWidget& widget,
               TContrastRule rule);

} // namespace datora
