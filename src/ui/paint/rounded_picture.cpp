#include "rounded_picture.h"

#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace corvanta {

RoundedPicture::RoundedPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedPicture::setSource(const QUrl& source) {
    if (m_source == source) return;
    m_source = source;
    const QString path = source.scheme() == u"qrc"_s ? u':' + source.path() : source.toLocalFile();
    m_picture = QImage(path);
    update();
    emit sourceChanged();
}

void RoundedPicture::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius)) return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void RoundedPicture::paint(QPainter* painter) {
    if (m_picture.isNull() || width() < 1 || height() < 1) return;
    // A brush, not a clip path: the raster engine smooths the edges of a filled shape only.
    const QImage scaled = m_picture.scaled(QSize(qCeil(width()), qCeil(height())), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(scaled);
    painter->drawRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
}

}  // namespace corvanta
