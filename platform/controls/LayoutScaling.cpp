/*
 * Computes a layout's adapted rectangles, client sizes and font heights, and holds the
 * process-wide density, text height and text scale that the loader reads. The computations use
 * their arguments alone, and where a measured text height equals the design height the stored
 * value comes back unchanged. The settings are plain globals without locking; setting one alters
 * no window until a layout is loaded or fitted again.
 */
#include "platform/controls/LayoutScaling.h"

#include <cmath>

namespace datora {

namespace {

std::optional<int> g_densityOverride;
std::optional<int> g_textHeightOverride;
double g_textScale = 1.0;

} // namespace

int RoundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

int ScaledWindowFontHeight(int storedHeight, int density) {
    if (density == 96 || (density >= 95 && density <= 103)) {
        return storedHeight;
    }
    // A stored -11 at density 144 gives -16.5, hence -17: the sign is kept and a half enlarges the
    // font.
    return RoundHalfAway(static_cast<double>(storedHeight) * density / 96.0);
}

QRect ScaledControlRect(const QRect& stored, int textHeight, int designHeight) {
    if (textHeight == designHeight || designHeight <= 0) {
        return stored;
    }
    const double factor = static_cast<double>(textHeight) / designHeight;
    const int left = RoundHalfAway(stored.left() * factor);
    const int top = RoundHalfAway(stored.top() * factor);
    // The edge is scaled, not the width: left 10 and width 75 at 16/13 give edges 12 and 105, so
    // width 93, where scaling 75 alone would give 92 and could open a gap to a neighbour.
    const int right = RoundHalfAway((stored.left() + stored.width()) * factor);
    const int bottom = RoundHalfAway((stored.top() + stored.height()) * factor);
    return QRect(left, top, right - left, bottom - top);
}

QSize ScaledClientSize(const QSize& stored, int textHeight, const QSize& limit, int designHeight) {
    if (textHeight == designHeight || designHeight <= 0) {
        return stored;
    }
    const double factor = static_cast<double>(textHeight) / designHeight;
    const QSize scaled(RoundHalfAway(stored.width() * factor),
                       RoundHalfAway(stored.height() * factor));
    // A window that grows is never made smaller than stored by a small screen.
    return limit.isValid() ? scaled.boundedTo(limit.expandedTo(stored)) : scaled;
}

int ScaledOwnFontHeight(int storedHeight, int density, int textHeight, int designHeight) {
    if (textHeight == designHeight || designHeight <= 0 || density <= 0) {
        return storedHeight;
    }
    // Rounded to whole points before and after scaling: -11 at density 96 is 8 points, 16/13 makes
    // it 10, and that is -13 pixels.
    const int points = RoundHalfAway(-static_cast<double>(storedHeight) * 72.0 / density);
    const int scaledPoints = RoundHalfAway(static_cast<double>(points) * textHeight / designHeight);
    return -RoundHalfAway(static_cast<double>(scaledPoints) * density / 72.0);
}

void SetLayoutDensityOverride(std::optional<int> density) {
    g_densityOverride = density;
}

std::optional<int> LayoutDensityOverride() {
    return g_densityOverride;
}

void SetLayoutTextHeightOverride(std::optional<int> textHeight) {
    g_textHeightOverride = textHeight;
}

std::optional<int> LayoutTextHeightOverride() {
    return g_textHeightOverride;
}

double TextScaleToApply(double textScale, double densityFactor, bool carriedByDensity) {
    // The negated range also catches NaN, which fails both comparisons.
    if (!(textScale >= 0.5 && textScale <= 4.0) || textScale == 1.0) {
        return 1.0;
    }
    if (carriedByDensity && densityFactor > 0.0) {
        // A density that is s times a whole display scale (within rounding of Xft.dpi to an
        // integer) already carries s.
        const double wholeScale = densityFactor / textScale;
        const double nearest = std::round(wholeScale);
        // With a text scale of 1.25, a factor of 2.5 leaves 2, already carried; a factor of 1
        // leaves 0.8, too far from 1, so 1.25 still applies.
        if (nearest >= 1.0 && std::abs(wholeScale - nearest) <= 0.02 * nearest) {
            return 1.0;
        }
    }
    return textScale;
}

void SetLayoutTextScale(double scale) {
    // Zero, negative and NaN become 1, so font heights are not multiplied away.
    g_textScale = scale > 0.0 ? scale : 1.0;
}

double LayoutTextScale() {
    return g_textScale;
}

} // namespace datora
