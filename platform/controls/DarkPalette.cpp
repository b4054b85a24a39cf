/*
 * Finds a dark palette for a light theme. DarkPaletteFor first looks for an installed dark sibling
 * of the style and takes its palette if IsLightPalette agrees that it is dark; failing that,
 * DerivedDarkPalette computes one by inverting lightness role by role.
 */
#include "platform/controls/DarkPalette.h"

#include "platform/controls/Contrast.h"

#include <QStyle>
#include <QStyleFactory>
#include <array>
#include <memory>

namespace datora {

// Compares the Active group only; equal luminances count as not light.
bool IsLightPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Active, QPalette::Window)) >
           RelativeLuminance(palette.color(QPalette::Active, QPalette::WindowText));
}

namespace {

// Lightness L becomes kDarkest + kSpan × (1 − L): white faces a near-black grey, black text a
// near-white one, so that nothing is pure black on pure white.
constexpr double kDarkest = 0.12;
constexpr double kSpan = 0.82;

QColor TurnedOver(const QColor& color) {
    const QColor hsl = color.toHsl();
    // White (1.0) becomes 0.12, black (0.0) becomes 0.94 and a middle 0.5 becomes 0.53. A grey's
    // hue of -1 passes through, as fromHslF accepts it for colours without hue.
    const double lightness = kDarkest + kSpan * (1.0 - hsl.lightnessF());
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
}

} // namespace

QPalette DerivedDarkPalette(const QPalette& theme) {
    static constexpr std::array kTurned{
        QPalette::Window, QPalette::WindowText,  QPalette::Base,        QPalette::AlternateBase,
        QPalette::Text,   QPalette::Button,      QPalette::ButtonText,  QPalette::BrightText,
        QPalette::Light,  QPalette::Midlight,    QPalette::Mid,         QPalette::Dark,
        QPalette::Shadow, QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::PlaceholderText,
    };
    // Starts as a copy, so roles missing from kTurned keep the theme's colours.
    QPalette dark = theme;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : kTurned) {
            dark.setColor(group, role, TurnedOver(theme.color(group, role)));
        }
        // The bevels keep their sense: light above and left, dark below and right.
        dark.setColor(group, QPalette::Light, TurnedOver(theme.color(group, QPalette::Dark)));
        // Both read from theme, not from dark, so the swap needs no temporary. A Dark of 0.6 gives
        // a Light of 0.448, and a Light of 1.0 gives a Dark of 0.12.
        dark.setColor(group, QPalette::Dark, TurnedOver(theme.color(group, QPalette::Light)));
        // Turned over, a black shadow would end up at 0.94, brighter than the faces.
        dark.setColor(group, QPalette::Shadow, theme.color(group, QPalette::Shadow));
    }
    return dark;
}

QPalette DarkPaletteFor(const QPalette& theme, const QStyle* style) {
    if (style != nullptr && !style->name().isEmpty()) {
        const QString darkName = style->name() + QLatin1String("-Dark");
        for (const QString& key : QStyleFactory::keys()) {
            if (key.compare(darkName, Qt::CaseInsensitive) == 0) {
                const std::unique_ptr<QStyle> dark(QStyleFactory::create(key));
                if (dark != nullptr) {
                    const QPalette palette = dark->standardPalette();
                    // A variant whose standard palette is still light is passed over, and the
                    // derived palette serves instead.
                    if (!IsLightPalette(palette)) {
                        return palette;
                    }
                }
            }
        }
    }
    return DerivedDarkPalette(theme);
}

} // namespace datora
