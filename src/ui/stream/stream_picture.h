#pragma once

#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickItem>

namespace corvanta {

// Shows a picture that changes many times a second (the screen stream), stretched over the item;
// the item's implicit size is the picture's. A texture node is the cheapest way to draw it on every
// scene graph backend: the software one paints it straight from the image, with no copy per frame.
class StreamPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit StreamPicture(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

signals:
    void imageChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QImage m_image;
    bool m_imageDirty = false;
};

}  // namespace corvanta
