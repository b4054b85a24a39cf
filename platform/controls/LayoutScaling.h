#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace datora {

// The adaptation of a layout, stored for 96 pixels per inch and a text height of 13, to the
// screen it is loaded on. Pure arithmetic: the loader measures, these compute.

// Rounds to the nearest integer, halves away from zero.
int RoundHalfAway(double value);

// The window font's height (negative: pixel size) for a density. Densities from 95 to 103
// keep the stored height, since the default font is the stored one there.
int ScaledWindowFontHeight(int storedHeight, int density);

// A control's rectangle for a measured text height: edges scale by H / designHeight, so
// neighbouring controls stay flush.
QRect ScaledControlRect(const QRect& stored, int textHeight, int designHeight = 13);

// A window's client size for a measured text height: it grows (or shrinks) by the same
// H / designHeight as its controls, so that every control stays in view, but not past limit
// (the screen's available area less the window's frame; no limit when invalid) nor, growing,
// below the stored size; what is then still outside is scrolled to. At the design height it
// is the stored size.
QSize ScaledClientSize(const QSize& stored, int textHeight, const QSize& limit,
                       int designHeight = 13);

// A control's own font height (negative: pixel size) for a measured text height: its point
// size at the density, scaled by H / designHeight, turned back into pixels at the density.
int ScaledOwnFontHeight(int storedHeight, int density, int textHeight, int designHeight = 13);

// The desktop's text scaling s left to apply to the windows' fonts, given the factor by which
// the session's font density already enlarges them (the screen's device pixel ratio times its
// logical density over 96): none where that factor carries s (X11 sessions write s into
// Xft.dpi, so the factor is s, or s times a whole display scale), s itself elsewhere and on
// Wayland, where only whole display scales reach the window (carried false). A factor outside
// 0.5 to 4, or not a number, is no text scaling: 1.
double TextScaleToApply(double textScale, double densityFactor, bool carriedByDensity);

// The text scaling the loader applies to every window font it makes, after the density
// (1 until set).
void SetLayoutTextScale(double scale);
double LayoutTextScale();

// Test hooks: the density and text height the loader uses instead of measuring them.
void SetLayoutDensityOverride(std::optional<int> density);
std::optional<int> LayoutDensityOverride();
void SetLayoutTextHeightOverride(std::optional<int> textHeight);
std::optional<int> LayoutTextHeightOverride();

} // namespace datora
