#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace corvanta {

// What one of the six background patterns draws on an area: lines (width 2, butt ends) and dots.
struct PatternGeometry {
    static constexpr qreal kLineWidth = 2;
    static constexpr qreal kDotRadius = 2;
    QList<QLineF> lines;
    QList<QPointF> dots;
};

// A repeating background pattern in one colour: dots, diagonals, grid, crosses, horizontal or
// vertical lines. It repaints only when the pattern, the colour or its size changes.
class PatternPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int patternIndex READ patternIndex WRITE setPatternIndex NOTIFY patternIndexChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit PatternPainter(QQuickItem* parent = nullptr);

    int patternIndex() const { return m_patternIndex; }
    void setPatternIndex(int index);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // Every shape starts at or past the area's origin and before its far edge; shapes may reach
    // past the edge. Indexes outside 0–5 wrap around.
    static PatternGeometry geometry(int patternIndex, QSizeF size);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void patternIndexChanged();
    void colorChanged();

private:
    int m_patternIndex = 0;
    QColor m_color = Qt::black;
};

}  // namespace corvanta
