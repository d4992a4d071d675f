#pragma once

#include <QColor>

namespace corvanta {

// Legibility by the WCAG 2 measures: body text needs 4.5:1 against what lies behind it; large text
// (24 px, or 18.66 px bold) and glyphs that carry meaning need 3:1.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;
inline constexpr double kGlyphContrast = 3.0;

// The relative luminance of an opaque colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& color);
// (lighter + 0.05) / (darker + 0.05), from 1 to 21; alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b);
// `color` drawn at its alpha over an opaque `background`, as seen.
QColor composedOver(const QColor& color, const QColor& background);
// `preferred` where it reaches `minimum` against `background`, else the theme's light or dark ink,
// whichever stands out more.
QColor readableColor(const QColor& background, const QColor& preferred, double minimum);

}  // namespace corvanta
