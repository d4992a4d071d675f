#include "scanner_overlay_painter.h"

#include <QPainter>

namespace corvanta {

namespace {
constexpr QRgb kScrim = 0x99000000;
constexpr QRgb kBracket = 0xFF18D2C2;
constexpr qreal kWindowRadius = 24;
constexpr qreal kBracketReach = 32;
constexpr qreal kBracketBend = 24;
}  // namespace

ScannerOverlayPainter::ScannerOverlayPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ScannerOverlayPainter::setScanWindow(const QRectF& window) {
    if (m_scanWindow == window) return;
    m_scanWindow = window;
    emit scanWindowChanged();
    update();
}

void ScannerOverlayPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QPainterPath ScannerOverlayPainter::scrim(const QRectF& area, const QRectF& window) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(area);
    path.addRoundedRect(window, kWindowRadius, kWindowRadius);
    return path;
}

QList<QPainterPath> ScannerOverlayPainter::brackets(const QRectF& window) {
    // One corner at (x, y); dx and dy point from the corner into the window.
    const auto corner = [](qreal x, qreal y, qreal dx, qreal dy) {
        QPainterPath path(QPointF(x, y + dy * kBracketReach));
        path.lineTo(x, y + dy * kBracketBend);
        path.quadTo(QPointF(x, y), QPointF(x + dx * kBracketBend, y));
        path.lineTo(x + dx * kBracketReach, y);
        return path;
    };
    const qreal l = window.left(), t = window.top(), r = window.right(), b = window.bottom();
    return {corner(l, t, 1, 1), corner(r, t, -1, 1), corner(r, b, -1, -1), corner(l, b, 1, -1)};
}

void ScannerOverlayPainter::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(scrim(QRectF(QPointF(0, 0), size()), m_scanWindow), QColor::fromRgba(kScrim));
    painter->setPen(QPen(QColor::fromRgba(kBracket), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    for (const QPainterPath& bracket : brackets(m_scanWindow)) painter->drawPath(bracket);
}

}  // namespace corvanta
