/*
 * Computes how a layout's fonts and rectangles change with screen density and text height,
 * rounding to whole pixels. The scaling functions depend on their arguments alone; the two
 * overrides are process-wide values that the loader reads before it measures, and an empty one
 * means measure.
 */
#include "platform/controls/LayoutScaling.h"

#include <cmath>

namespace datora {

namespace {

std::optional<int> g_densityOverride;
std::optional<int> g_textHeightOverride;

} // namespace

int RoundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

// At 120 a stored -11 becomes -13.75, rounded to -14; at 100 it stays -11.
int ScaledWindowFontHeight(int storedHeight, int density) {
    if (density == 96 || (density >= 95 && density <= 103)) {
        return storedHeight;
    }
    return RoundHalfAway(static_cast<double>(storedHeight) * density / 96.0);
}

QRect ScaledControlRect(const QRect& stored, int textHeight, int designHeight) {
    if (textHeight == designHeight || designHeight <= 0) {
        return stored;
    }
    const double factor = static_cast<double>(textHeight) / designHeight;
    const int left = RoundHalfAway(stored.left() * factor);
    const int top = RoundHalfAway(stored.top() * factor);
    // The far edge is scaled, not the width. With 16 over 13, a control at 10 of width 10 spans 12
    // to 25, and a neighbour stored at 20 also starts at 25; a width scaled to 12 would leave a
    // gap.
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
    // At density 96 with 16 over 13, -11 gives 8 points, then 10, then -13; rounding to whole
    // points on the way shapes the result.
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

} // namespace datora
