#include "contrast.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/cv.h"

namespace corvanta {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composedOver(const QColor& color, const QColor& background) {
    const QColor fg = color.toRgb();
    const QColor bg = background.toRgb();
    const double a = fg.alphaF();
    return QColor::fromRgbF(float(a * fg.redF() + (1 - a) * bg.redF()), float(a * fg.greenF() + (1 - a) * bg.greenF()),
                            float(a * fg.blueF() + (1 - a) * bg.blueF()));
}

QColor readableColor(const QColor& background, const QColor& preferred, double minimum) {
    if (contrastRatio(composedOver(preferred, background), background) >= minimum) return preferred;
    // The theme's light text, or the dark ink it draws on accent fills.
    const Theme inks = theme();
    return contrastRatio(inks.text, background) >= contrastRatio(inks.onAccent, background) ? inks.text : inks.onAccent;
}

}  // namespace corvanta
