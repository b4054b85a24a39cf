#include "platform/controls/Font.h"

#include <cstdlib>

namespace datora {

QFont MakeFont(const TFontSpec& stored) {
    QFont font(QString::fromStdString(stored.Name));
    font.setPixelSize(std::max(1, std::abs(stored.Height)));
    font.setBold(stored.Bold);
    font.setItalic(stored.Italic);
    if (stored.Pitch == TFontPitch::Fixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    } else if (stored.Pitch == TFontPitch::Variable) {
        font.setFixedPitch(false);
    }
    return font;
}

int FontHeightOf(const QFont& font) {
    return -font.pixelSize();
}

} // namespace datora
