#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace corvanta {

// A tile's own picture, given as the Base64 text of an image file. Text that is not Base64 of a
// picture leaves valid false, and the tile is drawn as if it had no picture.
class TilePicture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString base64 READ base64 WRITE setBase64 NOTIFY base64Changed)
    Q_PROPERTY(bool valid READ valid NOTIFY pictureChanged)
    Q_PROPERTY(QString source READ source NOTIFY pictureChanged)

public:
    explicit TilePicture(QObject* parent = nullptr);
    ~TilePicture() override;

    QString base64() const { return m_base64; }
    void setBase64(const QString& base64);
    bool valid() const { return !m_key.isEmpty(); }
    // image://corvanta/picture/…, empty when not valid.
    QString source() const;

signals:
    void base64Changed();
    void pictureChanged();

private:
    QString m_base64;
    QString m_key;
};

}  // namespace corvanta
