#include "painted_shapes.h"

#include <cmath>

#include <QtMath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace corvanta {

namespace {

// Painted items draw again for a new size; Quick's painted item alone would only stretch the old
// texture.
void repaintOnResize(QQuickPaintedItem* item, const QRectF& newGeometry, const QRectF& oldGeometry) {
    if (newGeometry.size() != oldGeometry.size()) item->update();
}

// exp(−x)·I0(x): the modified Bessel function without its exponential growth, which would overflow
// for the wide discs and small blurs where x runs into the thousands.
qreal scaledBesselI0(qreal x) {
    if (x < 50) return std::cyl_bessel_i(0.0, x) * std::exp(-x);
    const qreal inv = 1 / (8 * x);
    return (1 + inv * (1 + inv * (9.0 / 2 + inv * 75.0 / 2))) / std::sqrt(2 * M_PI * x);
}

}  // namespace

// --- DiagonalGradientBox ---

DiagonalGradientBox::DiagonalGradientBox(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void DiagonalGradientBox::changed() {
    emit lookChanged();
    update();
}

void DiagonalGradientBox::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius)) return;
    m_radius = radius;
    changed();
}

void DiagonalGradientBox::setColors(const QVariantList& colors) {
    if (m_colors == colors) return;
    m_colors = colors;
    changed();
}

void DiagonalGradientBox::setPositions(const QVariantList& positions) {
    if (m_positions == positions) return;
    m_positions = positions;
    changed();
}

void DiagonalGradientBox::setBorderColor(const QColor& color) {
    if (m_borderColor == color) return;
    m_borderColor = color;
    changed();
}

void DiagonalGradientBox::setBorderWidth(qreal width) {
    if (qFuzzyCompare(m_borderWidth, width)) return;
    m_borderWidth = width;
    changed();
}

void DiagonalGradientBox::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    repaintOnResize(this, newGeometry, oldGeometry);
}

void DiagonalGradientBox::paint(QPainter* painter) {
    const QRectF box(QPointF(0, 0), size());
    if (box.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(m_radius, std::min(box.width(), box.height()) / 2);

    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    const qsizetype count = m_colors.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qreal position = i < m_positions.size() ? m_positions.at(i).toReal()
                                                      : (count > 1 ? qreal(i) / qreal(count - 1) : 0);
        gradient.setColorAt(std::clamp(position, 0.0, 1.0), m_colors.at(i).value<QColor>());
    }
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter->fillPath(shape, gradient);

    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        // Inside the edge, like a Rectangle's border.
        const qreal half = m_borderWidth / 2;
        const QRectF inner = box.adjusted(half, half, -half, -half);
        const qreal innerRadius = std::max<qreal>(0, radius - half);
        painter->setPen(QPen(m_borderColor, m_borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(inner, innerRadius, innerRadius);
    }
}

// --- SoftCircle ---

namespace {
constexpr qreal kTextureScale = 4;
}  // namespace

SoftCircle::SoftCircle(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void SoftCircle::changed() {
    emit lookChanged();
    update();
}

void SoftCircle::setDiameter(qreal diameter) {
    if (qFuzzyCompare(m_diameter, diameter)) return;
    m_diameter = diameter;
    changed();
}

void SoftCircle::setSigma(qreal sigma) {
    if (qFuzzyCompare(m_sigma, sigma)) return;
    m_sigma = sigma;
    changed();
}

void SoftCircle::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    changed();
}

void SoftCircle::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Nothing in a glow this soft needs full resolution: a quarter-size texture, stretched, looks the
    // same and takes a sixteenth of the memory.
    if (newGeometry.size() != oldGeometry.size())
        setTextureSize(
            QSize(qCeil(newGeometry.width() / kTextureScale), qCeil(newGeometry.height() / kTextureScale)));
    repaintOnResize(this, newGeometry, oldGeometry);
}

qreal SoftCircle::blurredDiscCoverage(qreal r, qreal discRadius, qreal sigma) {
    if (discRadius <= 0) return 0;
    if (sigma <= 0) return r <= discRadius ? 1 : 0;
    // The blurred disc is the disc convolved with a 2-D Gaussian; in polar coordinates the angle
    // integrates to a Bessel function, leaving one integral over the disc's radius (Simpson's rule).
    const qreal s2 = sigma * sigma;
    const auto integrand = [&](qreal rho) {
        const qreal x = r * rho / s2;
        const qreal d = r - rho;
        return rho / s2 * std::exp(-d * d / (2 * s2)) * scaledBesselI0(x);
    };
    // Beyond eight sigmas from r the Gaussian factor vanishes: integrate only where it matters, so
    // the steps stay small next to sigma even for a wide disc.
    const qreal from = std::max<qreal>(0, r - 8 * sigma);
    const qreal to = std::min(discRadius, r + 8 * sigma);
    if (to <= from) return 0;
    constexpr int steps = 256;
    const qreal h = (to - from) / steps;
    qreal sum = integrand(from) + integrand(to);
    for (int i = 1; i < steps; ++i) sum += integrand(from + i * h) * (i % 2 ? 4 : 2);
    return std::clamp(sum * h / 3, 0.0, 1.0);
}

void SoftCircle::paint(QPainter* painter) {
    // In item units: Quick scales the painter to the smaller texture.
    const QRectF area(QPointF(0, 0), size());
    if (area.isEmpty() || m_diameter <= 0) return;
    painter->fillRect(
        area, glow(area.center(), std::min(area.width(), area.height()) / 2, m_diameter, m_sigma, m_color));
}

QRadialGradient SoftCircle::glow(QPointF centre, qreal outer, qreal diameter, qreal sigma,
                                 const QColor& color) {
    QRadialGradient gradient(centre, outer);
    constexpr int stops = 48;
    for (int i = 0; i <= stops; ++i) {
        const qreal t = qreal(i) / stops;
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * blurredDiscCoverage(t * outer, diameter / 2, sigma)));
        gradient.setColorAt(t, i == stops ? QColor(Qt::transparent) : c);
    }
    return gradient;
}

// --- ArcItem ---

ArcItem::ArcItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ArcItem::changed() {
    emit lookChanged();
    update();
}

void ArcItem::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    changed();
}

void ArcItem::setStrokeWidth(qreal width) {
    if (qFuzzyCompare(m_strokeWidth, width)) return;
    m_strokeWidth = width;
    changed();
}

void ArcItem::setSpan(qreal span) {
    if (qFuzzyCompare(m_span, span)) return;
    m_span = span;
    changed();
}

void ArcItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    repaintOnResize(this, newGeometry, oldGeometry);
}

void ArcItem::paint(QPainter* painter) {
    const qreal half = m_strokeWidth / 2;
    const QRectF ring = QRectF(QPointF(0, 0), size()).adjusted(half, half, -half, -half);
    if (ring.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawArc(ring, 90 * 16, -int(m_span * 16));
}

}  // namespace corvanta
