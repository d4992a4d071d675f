#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>

namespace corvanta {

// The dimmed frame over the camera picture of the code scanner: a scrim with a rounded window cut
// out, and a bracket at each corner of the window. Repaints when the window or the size changes.
class ScannerOverlayPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF scanWindow READ scanWindow WRITE setScanWindow NOTIFY scanWindowChanged)

public:
    explicit ScannerOverlayPainter(QQuickItem* parent = nullptr);

    QRectF scanWindow() const { return m_scanWindow; }
    void setScanWindow(const QRectF& window);

    void paint(QPainter* painter) override;

    // The whole area less the rounded window (corner radius 24).
    static QPainterPath scrim(const QRectF& area, const QRectF& window);
    // Top-left, top-right, bottom-right, bottom-left: 32 units along one edge, in along it to 24,
    // a quadratic curve about the corner to 24 along the other edge, on to 32.
    static QList<QPainterPath> brackets(const QRectF& window);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void scanWindowChanged();

private:
    QRectF m_scanWindow;
};

}  // namespace corvanta
