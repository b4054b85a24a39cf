#include "platform/controls/Contrast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datora {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double WorstContrast(const QColor& color, const std::vector<QColor>& backgrounds) {
    double worst = std::numeric_limits<double>::infinity();
    for (const QColor& background : backgrounds) {
        worst = std::min(worst, ContrastRatio(color, background));
    }
    return worst;
}

// The opaque 8-bit colour that painting makes of an HSL lightness.
QColor WithLightness(float hue, float saturation, float lightness) {
    const QColor c = QColor::fromHslF(hue, saturation, std::clamp(lightness, 0.0f, 1.0f));
    return QColor(c.red(), c.green(), c.blue());
}

} // namespace

double RelativeLuminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& color, const std::vector<QColor>& backgrounds, TContrastRule rule) {
    const QColor own(color.red(), color.green(), color.blue());
    // With no background to read against, the worst ratio is infinite: the colour stays.
    const double ownRatio = WorstContrast(own, backgrounds);
    if (ownRatio >= rule.keep) {
        return own;
    }
    const QColor hsl = own.toHsl();
    // A grey has no hue of its own: it stays grey.
    const float hue = std::max(0.0f, hsl.hslHueF());
    const float saturation = hsl.hslSaturationF();
    const float lightness = hsl.lightnessF();

    // Steps finer than one 8-bit level, out in both directions; the nearest that reaches the
    // target wins, and the best one seen stands in when none does.
    constexpr int kSteps = 1024;
    QColor best = own;
    double bestRatio = ownRatio;
    for (int step = 1; step <= kSteps; ++step) {
        const float delta = static_cast<float>(step) / kSteps;
        bool anyLeft = false;
        for (const float towards : {lightness + delta, lightness - delta}) {
            if (towards < -0.001f || towards > 1.001f) {
                continue;
            }
            anyLeft = true;
            const QColor candidate = WithLightness(hue, saturation, towards);
            const double ratio = WorstContrast(candidate, backgrounds);
            if (ratio >= rule.target) {
                return candidate;
            }
            if (ratio > bestRatio) {
                best = candidate;
                bestRatio = ratio;
            }
        }
        if (!anyLeft) {
            break;
        }
    }
    return best;
}

} // namespace datora
