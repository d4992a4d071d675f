#pragma once

#include <QQuickImageProvider>

namespace corvanta {

// Serves "image://corvanta/appicon/<key>" (from the application-icon cache) and
// "image://corvanta/picture/<key>" (from the tile-picture registry). A "?radius=<fraction>" suffix
// rounds the corners; the picture is cropped to fill a square of the requested size. An icon whose
// bytes are not a picture yields no image, so the view shows its fallback.
class ImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kId = "corvanta";

    ImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The address of an application icon / a registered tile picture, without the radius.
    static QString appIconUrl(const QString& cacheKey);
    static QString pictureUrl(const QString& pictureKey);
};

}  // namespace corvanta
