#include "pattern_painter.h"

#include <QPainter>

namespace corvanta {

PatternPainter::PatternPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PatternPainter::setPatternIndex(int index) {
    if (m_patternIndex == index) return;
    m_patternIndex = index;
    emit patternIndexChanged();
    update();
}

void PatternPainter::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void PatternPainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

PatternGeometry PatternPainter::geometry(int patternIndex, QSizeF size) {
    const qreal w = size.width();
    const qreal h = size.height();
    PatternGeometry g;
    switch (((patternIndex % 6) + 6) % 6) {
        case 0:  // dots
            for (qreal y = 4; y < h; y += 12)
                for (qreal x = 4; x < w; x += 12) g.dots.append({x, y});
            break;
        case 1:  // diagonals, started left of the area so the top-left corner is covered too
            for (qreal x = -h; x < w; x += 12) g.lines.append({x, 0, x + h, h});
            break;
        case 2:  // grid
            for (qreal x = 0; x < w; x += 16) g.lines.append({x, 0, x, h});
            for (qreal y = 0; y < h; y += 16) g.lines.append({0, y, w, y});
            break;
        case 3:  // crosses
            for (qreal cy = 8; cy < h; cy += 16) {
                for (qreal cx = 8; cx < w; cx += 16) {
                    g.lines.append({cx - 3, cy - 3, cx + 3, cy + 3});
                    g.lines.append({cx + 3, cy - 3, cx - 3, cy + 3});
                }
            }
            break;
        case 4:  // horizontal lines
            for (qreal y = 0; y < h; y += 12) g.lines.append({0, y, w, y});
            break;
        case 5:  // vertical lines
            for (qreal x = 0; x < w; x += 12) g.lines.append({x, 0, x, h});
            break;
    }
    return g;
}

void PatternPainter::paint(QPainter* painter) {
    const PatternGeometry g = geometry(m_patternIndex, size());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, PatternGeometry::kLineWidth, Qt::SolidLine, Qt::FlatCap));
    painter->drawLines(g.lines);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (const QPointF& centre : g.dots)
        painter->drawEllipse(centre, PatternGeometry::kDotRadius, PatternGeometry::kDotRadius);
}

}  // namespace corvanta
