#pragma once

#include <QColor>
#include <vector>

namespace datora {

// Relative luminance as WCAG 2 defines it: 0 for black, 1 for white.
double RelativeLuminance(const QColor& color);

// WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// When a colour of our own is kept, and how far it moves when it is not.
struct TContrastRule {
    double keep;   // the colour stays exactly as it is at this ratio or more
    double target; // otherwise it moves until it reaches this ratio
};

// Text: kept at the ratio large text needs, moved to the ratio of body text.
inline constexpr TContrastRule kTextContrast{3.0, 4.5};
// A line between areas: kept at 1.5, moved to the ratio of a graphical object.
inline constexpr TContrastRule kLineContrast{1.5, 3.0};

// color itself when it reads at rule.keep or more against every background; otherwise the
// colour of the same hue and saturation whose lightness is nearest to color's and that reads
// at rule.target against every background (when none does, the one that reads best).
// Opaque, in 8-bit channels, as it will be painted.
QColor ReadableOn(const QColor& color, const std::vector<QColor>& backgrounds, TContrastRule rule);

} // namespace datora
