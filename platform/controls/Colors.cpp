#include "platform/controls/Colors.h"

#include <QApplication>
#include <QPalette>

namespace datora {

namespace {

// System colours resolve through the palette the application uses right now, so a theme
// change shows at the next paint.
QColor SystemColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clWindow:
        return palette.color(QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Text);
    case clHighlight:
        return palette.color(QPalette::Highlight);
    case clHighlightText:
        return palette.color(QPalette::HighlightedText);
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clBtnShadow:
        return palette.color(QPalette::Dark);
    case clBtnHighlight:
        return palette.color(QPalette::Light);
    case cl3DDkShadow:
        return palette.color(QPalette::Shadow);
    case cl3DLight:
        return palette.color(QPalette::Midlight);
    default:
        // No palette role stands for the other system colours; the program never uses them.
        return palette.color(QPalette::WindowText);
    }
}

} // namespace

QColor ColorToQColor(TColor color) {
    if ((color & kSystemColorFlag) != 0) {
        return SystemColor(color);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ColorToRGB(TColor color) {
    const QColor c = ColorToQColor(color);
    return RGBColor(c.red(), c.green(), c.blue());
}

} // namespace datora
