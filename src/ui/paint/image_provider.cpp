#include "image_provider.h"

#include "image_cache.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QString encodeKey(const QString& key) {
    return QString::fromLatin1(
        key.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString decodeKey(QStringView encoded) {
    return QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding));
}

}  // namespace

ImageProvider::ImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QString ImageProvider::appIconUrl(const QString& cacheKey) {
    // Encoded: paths carry characters ("#", "?", "%", "\") that mean something in a URL.
    return u"image://corvanta/appicon/"_s + encodeKey(cacheKey);
}

QString ImageProvider::pictureUrl(const QString& pictureKey) {
    return u"image://corvanta/picture/"_s + pictureKey;
}

QImage ImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QStringView path(id);
    qreal radius = 0;
    if (const qsizetype query = path.indexOf(u'?'); query >= 0) {
        const QStringView params = path.mid(query + 1);
        path = path.left(query);
        if (params.startsWith(u"radius=")) radius = params.mid(7).toDouble();
    }
    const qsizetype slash = path.indexOf(u'/');
    if (slash < 0) return {};
    const QStringView kind = path.left(slash);
    const QStringView key = path.mid(slash + 1);

    QImage source;
    if (kind == u"appicon") {
        if (const auto entry = AppIconCache::shared().lookup(decodeKey(key)); entry && *entry)
            source = QImage::fromData(**entry);
    } else if (kind == u"picture") {
        source = PictureRegistry::shared().image(key.toString());
    }
    if (source.isNull()) return {};

    const int side =
        requestedSize.width() > 0 ? requestedSize.width() : std::min(source.width(), source.height());
    QImage result = roundedSquare(source, side, radius);
    if (size) *size = result.size();
    return result;
}

}  // namespace corvanta
