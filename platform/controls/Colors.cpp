/*
 * Turns a TColor into the colour that reaches the screen. A system colour is mapped to a palette
 * role and read from the palette group that fits the widget's present state, while a fixed colour
 * is unpacked from its three bytes. The overloads that take a widget all end in the one that takes
 * a palette, and ColorOn adds a contrast correction on top.
 */
#include "platform/controls/Colors.h"

#include <QWidget>
#include <vector>

namespace datora {

namespace {

QPalette::ColorRole RoleOf(TColor color) {
    switch (color) {
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        return QPalette::Text;
    case clHighlight:
        return QPalette::Highlight;
    case clHighlightText:
        return QPalette::HighlightedText;
    case clBtnFace:
        return QPalette::Button;
    case clBtnShadow:
        return QPalette::Dark;
    case clBtnHighlight:
        return QPalette::Light;
    case cl3DDkShadow:
        return QPalette::Shadow;
    case cl3DLight:
        return QPalette::Midlight;
    default:
        // No palette role stands for the other system colours; the program never uses them.
        return QPalette::WindowText;
    }
}

} // namespace

// Disabled is tested first, so a disabled widget in the active window still paints with the
// disabled colours.
QPalette::ColorGroup PaintGroup(const QWidget& widget) {
    if (!widget.isEnabled()) {
        return QPalette::Disabled;
    }
    return widget.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

QColor ColorToQColor(TColor color, const QPalette& palette, QPalette::ColorGroup group) {
    if (IsSystemColor(color)) {
        return palette.color(group, RoleOf(color));
    }
    // Red sits in the low byte: 0xFF0000 gives red 0, green 0, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Resolved at the call, so a change of theme or palette shows at the next paint.
QColor ColorToQColor(TColor color, const QWidget& widget) {
    return ColorToQColor(color, widget.palette(), PaintGroup(widget));
}

// The result carries no system flag, so it stays fixed when the palette changes later.
TColor ColorToRGB(TColor color, const QWidget& widget) {
    const QColor c = ColorToQColor(color, widget);
    return RGBColor(c.red(), c.green(), c.blue());
}

QColor ColorOn(TColor color, std::initializer_list<TColor> backgrounds, const QWidget& widget,
               TContrastRule rule) {
    const QColor own = ColorToQColor(color, widget);
    if (IsSystemColor(color)) {
        return own;
    }
    // Only the theme's backgrounds count. If all are fixed, the list stays empty and ReadableOn
    // returns the colour unchanged.
    std::vector<QColor> themed;
    for (const TColor background : backgrounds) {
        if (IsSystemColor(background)) {
            themed.push_back(ColorToQColor(background, widget));
        }
    }
    return ReadableOn(own, themed, rule);
}

} // namespace datora
