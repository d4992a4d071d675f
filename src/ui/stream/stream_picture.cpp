#include "stream_picture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace corvanta {

StreamPicture::StreamPicture(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void StreamPicture::setImage(const QImage& image) {
    if (image.isNull() && m_image.isNull()) return;
    m_image = image;
    m_imageDirty = true;
    setImplicitSize(image.width(), image.height());
    emit imageChanged();
    update();
}

QSGNode* StreamPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_imageDirty = true;
    }
    if (m_imageDirty) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageDirty = false;
    }
    node->setRect(boundingRect());
    return node;
}

}  // namespace corvanta
