#include "platform/controls/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cstdlib>

namespace datora {

namespace {

struct TInstalledFamily {
    const char* LayoutName;
    const char* Family;
};

// Named directly, these are found at once: fontconfig's preferences for the layout's name
// (Noto Sans where Noto is installed, a CJK or Thai family in those languages) would change
// the text height and with it the whole layout, and Qt's search for a replacement of a family
// it does not know costs start-up time.
constexpr TInstalledFamily kInstalledFamilies[] = {
    {"MS Sans Serif", "DejaVu Sans"},
    {"NevisonCasD", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
};

// Whether the font database has the family (under any foundry). Asked for the family's styles,
// a lookup by name, rather than with QFontDatabase::hasFamily, which first runs the family
// through fontconfig's substitution rules (several million instructions at start-up), or by
// going through QFontDatabase::families(), which builds the list of every family each time.
bool HasFamily(const QString& family) {
    return !QFontDatabase::styles(family).isEmpty();
}

} // namespace

QString InstalledFamilyFor(const std::string& layoutName) {
    for (const TInstalledFamily& entry : kInstalledFamilies) {
        if (layoutName == entry.LayoutName) {
            const QString family = QString::fromLatin1(entry.Family);
            if (HasFamily(family)) {
                return family;
            }
            break;
        }
    }
    return QString::fromStdString(layoutName);
}

QFont MakeFont(const TFontSpec& stored) {
    QFont font(InstalledFamilyFor(stored.Name));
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

QFont DrawableFont(const QFont& font, const QString& text) {
    if (!font.italic()) {
        return font;
    }
    QFont upright = font;
    upright.setItalic(false);
    const QFontMetrics slanted(font);
    const QFontMetrics straight(upright);
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c) && !slanted.inFontUcs4(c) && straight.inFontUcs4(c)) {
            return upright;
        }
    }
    return font;
}

} // namespace datora
