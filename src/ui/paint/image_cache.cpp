#include "image_cache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// Tiles are small: a picture is kept no larger than this on its longer side, so a photo taken with
// a phone costs a megabyte in memory instead of fifty.
constexpr int kMaxPictureSide = 512;

QImage decodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > kMaxPictureSide)
        reader.setScaledSize(size.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

AppIconCache& AppIconCache::shared() {
    static AppIconCache cache;
    return cache;
}

QString AppIconCache::keyFor(const QString& appPath) {
    return appPath.endsWith(u'/') ? appPath.chopped(1) : appPath;
}

std::optional<std::optional<QByteArray>> AppIconCache::lookup(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend()) return std::nullopt;
    return *it;
}

void AppIconCache::store(const QString& key, const std::optional<QByteArray>& bytes) {
    QMutexLocker lock(&m_mutex);
    m_entries.insert(key, bytes);
}

PictureRegistry& PictureRegistry::shared() {
    static PictureRegistry registry;
    return registry;
}

std::optional<QString> PictureRegistry::acquire(const QString& base64) {
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(base64.toUtf8(), QCryptographicHash::Sha1).toHex());
    {
        QMutexLocker lock(&m_mutex);
        if (auto it = m_entries.find(key); it != m_entries.end()) {
            ++it->users;
            return key;
        }
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
    const QImage image = decodePicture(decoded.decoded);
    if (image.isNull()) return std::nullopt;
    QMutexLocker lock(&m_mutex);
    Entry& entry = m_entries[key];
    if (entry.image.isNull()) entry.image = image;
    ++entry.users;
    return key;
}

void PictureRegistry::release(const QString& key) {
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(key);
    if (it != m_entries.end() && --it->users <= 0) m_entries.erase(it);
}

QImage PictureRegistry::image(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_entries.value(key).image;
}

int PictureRegistry::size() const {
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

QImage roundedSquare(const QImage& source, int side, qreal radiusFraction) {
    if (source.isNull() || side <= 0) return {};
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const qreal radius = std::clamp(radiusFraction, 0.0, 0.5) * side;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setClipPath(clip);
    // Cover: scale so the shorter side fills the square, centre the rest.
    const QSizeF covered = QSizeF(source.size()).scaled(side, side, Qt::KeepAspectRatioByExpanding);
    const QRectF target((side - covered.width()) / 2, (side - covered.height()) / 2, covered.width(),
                        covered.height());
    painter.drawImage(target, source);
    return result;
}

}  // namespace corvanta
