#include "tile_picture.h"

#include "app_icon_loader.h"
#include "image_cache.h"
#include "image_provider.h"

namespace corvanta {

TilePicture::TilePicture(QObject* parent) : QObject(parent) {}

TilePicture::~TilePicture() {
    if (!m_key.isEmpty()) PictureRegistry::shared().release(m_key);
}

void TilePicture::setBase64(const QString& base64) {
    if (m_base64 == base64) return;
    m_base64 = base64;
    emit base64Changed();
    ensureImageProvider(this);
    const QString previous = m_key;
    m_key = base64.isEmpty() ? QString() : PictureRegistry::shared().acquire(base64).value_or(QString());
    if (!previous.isEmpty()) PictureRegistry::shared().release(previous);
    if (previous != m_key) emit pictureChanged();
}

QString TilePicture::source() const {
    return valid() ? ImageProvider::pictureUrl(m_key) : QString();
}

}  // namespace corvanta
