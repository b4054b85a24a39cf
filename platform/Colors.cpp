#include "Colors.h"

#include <QApplication>
#include <QPalette>

namespace datora {

namespace {

// System colours resolve through the palette the application uses right now, so a theme
// change shows at the next paint.
QColor SystemColor(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5:
        return palette.color(QPalette::Base);
    case 8:
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Dark);
    case 20:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 22:
        return palette.color(QPalette::Midlight);
    default:
        // No palette role stands for the other system colours; the program never uses them.
        return palette.color(QPalette::WindowText);
    }
}

} // namespace

QColor ColorToQColor(TColor color) {
    if ((color & kSystemColorFlag) != 0) {
        return SystemColor(color & 0xFF);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ColorToRGB(TColor color) {
    const QColor c = ColorToQColor(color);
    return RGBColor(c.red(), c.green(), c.blue());
}

} // namespace datora
