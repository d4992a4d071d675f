#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QRadialGradient>
#include <QVariantList>

namespace corvanta {

// A rounded rectangle filled with a linear gradient from its top-left to its bottom-right corner,
// with an optional border drawn inside its edge. Quick's own Rectangle has only vertical and
// horizontal gradients.
class DiagonalGradientBox : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY lookChanged)
    // Stop positions, 0–1, one per colour; empty spaces the colours evenly.
    Q_PROPERTY(QVariantList positions READ positions WRITE setPositions NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY lookChanged)

public:
    explicit DiagonalGradientBox(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QVariantList colors() const { return m_colors; }
    void setColors(const QVariantList& colors);
    QVariantList positions() const { return m_positions; }
    void setPositions(const QVariantList& positions);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void lookChanged();

private:
    void changed();

    qreal m_radius = 0;
    QVariantList m_colors;
    QVariantList m_positions;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
};

// A disc of the given diameter and colour seen through a Gaussian blur of the given sigma, centred
// in the item (make the item diameter + 6·sigma wide to hold the whole glow). The blur is computed
// once into a radial gradient, so moving the item costs nothing but compositing.
class SoftCircle : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY lookChanged)
    Q_PROPERTY(qreal sigma READ sigma WRITE setSigma NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

public:
    explicit SoftCircle(QQuickItem* parent = nullptr);

    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);
    qreal sigma() const { return m_sigma; }
    void setSigma(qreal sigma);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // Coverage (0–1) at distance r from the centre of a disc of radius R blurred with sigma.
    static qreal blurredDiscCoverage(qreal r, qreal discRadius, qreal sigma);
    // The glow of such a disc as a radial gradient around centre, fading out at radius outer.
    static QRadialGradient glow(QPointF centre, qreal outer, qreal diameter, qreal sigma,
                                const QColor& color);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void lookChanged();

private:
    void changed();

    qreal m_diameter = 0;
    qreal m_sigma = 0;
    QColor m_color = Qt::white;
};

// An arc of a circle with round caps, for spinners: a still picture that the view turns.
class ArcItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    Q_PROPERTY(qreal span READ span WRITE setSpan NOTIFY lookChanged)  // degrees

public:
    explicit ArcItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    qreal span() const { return m_span; }
    void setSpan(qreal span);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void lookChanged();

private:
    void changed();

    QColor m_color = Qt::white;
    qreal m_strokeWidth = 4;
    qreal m_span = 270;
};

}  // namespace corvanta
