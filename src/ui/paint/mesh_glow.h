#pragma once

#include <array>

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

namespace corvanta {

// The phone's background: a dark fill under three softly glowing discs that drift with `phase`
// (0–1). All of it is painted into one small opaque texture that Quick stretches over the item.
// Moving discs as separate items made the software renderer blend three stretched, translucent
// window-sized pictures on every step; this way a step is a few small blits and one opaque stretch.
class MeshGlow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY fillChanged)

public:
    explicit MeshGlow(QQuickItem* parent = nullptr);

    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);

    void paint(QPainter* painter) override;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

signals:
    void phaseChanged();
    void fillChanged();

private:
    qreal m_phase = 0;
    QColor m_fill = QColor(0x0F, 0x0F, 0x13);
    // Each disc's glow, drawn once at the texture's scale.
    std::array<QImage, 3> m_sprites;
};

}  // namespace corvanta
