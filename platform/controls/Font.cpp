#include "Font.h"

#include <cstdlib>

namespace datora {

QFont MakeFont(const TFontSpec& spec) {
    QFont font(QString::fromStdString(spec.Name));
    font.setPixelSize(std::max(1, std::abs(spec.Height)));
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    if (spec.Pitch == TFontPitch::Fixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    } else if (spec.Pitch == TFontPitch::Variable) {
        font.setFixedPitch(false);
    }
    return font;
}

int FontHeightOf(const QFont& font) {
    return -font.pixelSize();
}

} // namespace datora
