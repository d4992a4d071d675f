#include "mesh_glow.h"

#include "painted_shapes.h"

#include <cmath>

#include <QtMath>

#include <QPainter>

namespace corvanta {

namespace {

// Nothing in a glow this soft needs full resolution: a quarter-size texture, stretched, looks the
// same, takes a sixteenth of the memory and a sixteenth of the drawing.
constexpr qreal kTextureScale = 4;
constexpr qreal kSigma = 80;
constexpr qreal kMargin = 3 * kSigma;  // the glow around each disc's own square

struct Disc {
    qreal diameter;
    QRgb color;
    float alpha;
};
constexpr std::array<Disc, 3> kDiscs{{
    {300, 0x18D2C2, 0.15f},
    {350, 0x6B4EE6, 0.12f},
    {250, 0xE64E8D, 0.08f},
}};

// Where each disc's glow square starts, in item units, for a size and a phase.
QPointF discOrigin(int index, QSizeF size, qreal phase) {
    const qreal w = size.width(), h = size.height(), a = phase * M_PI;
    const qreal d = kDiscs[index].diameter;
    switch (index) {
        case 0:
            return {0.1 * w + 50 * std::cos(2 * a) - kMargin, 0.1 * h + 100 * std::sin(2 * a) - kMargin};
        case 1:  // placed by its right and bottom edges
            return {w - (0.1 * w + 60 * std::sin(2 * a)) - d - kMargin,
                    h - (0.1 * h + 80 * std::cos(2 * a)) - d - kMargin};
        default:
            return {w - (0.3 * w - 100 * std::cos(a)) - d - kMargin, 0.4 * h + 150 * std::sin(a) - kMargin};
    }
}

QImage paintSprite(const Disc& disc) {
    const qreal side = disc.diameter + 2 * kMargin;
    const int pixels = qCeil(side / kTextureScale);
    QImage sprite(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.scale(pixels / side, pixels / side);
    QColor color = QColor::fromRgb(disc.color);
    color.setAlphaF(disc.alpha);
    painter.fillRect(QRectF(0, 0, side, side),
                     SoftCircle::glow(QPointF(side / 2, side / 2), side / 2, disc.diameter, kSigma, color));
    return sprite;
}

}  // namespace

MeshGlow::MeshGlow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setOpaquePainting(true);
}

void MeshGlow::setPhase(qreal phase) {
    if (qFuzzyCompare(m_phase, phase)) return;
    m_phase = phase;
    emit phaseChanged();
    update();
}

void MeshGlow::setFill(const QColor& fill) {
    if (m_fill == fill) return;
    m_fill = fill;
    emit fillChanged();
    update();
}

void MeshGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == oldGeometry.size()) return;
    setTextureSize(
        QSize(qCeil(newGeometry.width() / kTextureScale), qCeil(newGeometry.height() / kTextureScale)));
    update();
}

void MeshGlow::paint(QPainter* painter) {
    // In item units: Quick scales the painter to the smaller texture, so the sprites land 1:1.
    const QRectF area(QPointF(0, 0), size());
    if (area.isEmpty()) return;
    painter->fillRect(area, m_fill);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < int(kDiscs.size()); ++i) {
        if (m_sprites[i].isNull()) m_sprites[i] = paintSprite(kDiscs[i]);
        const qreal side = kDiscs[i].diameter + 2 * kMargin;
        painter->drawImage(QRectF(discOrigin(i, area.size(), m_phase), QSizeF(side, side)), m_sprites[i]);
    }
}

}  // namespace corvanta
