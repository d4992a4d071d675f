#pragma once

#include <functional>
#include <optional>

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include "core/app_store.h"

class QNetworkAccessManager;

namespace corvanta {

// One tile of one deck as the inspector edits it. It keeps nothing of its own: every read looks the
// tile up in the store, and every edit is written at once with updateTile. Picking a picture and
// downloading a GIF finish later; their result is merged into the tile as stored by then, and goes
// nowhere when the tile is gone.
class TileEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY selectionChanged)
    Q_PROPERTY(QString tileId READ tileId WRITE setTileId NOTIFY selectionChanged)
    Q_PROPERTY(bool found READ found NOTIFY tileChanged)
    Q_PROPERTY(QString label READ label NOTIFY tileChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY tileChanged)
    Q_PROPERTY(QString color READ color NOTIFY tileChanged)
    Q_PROPERTY(QString actionType READ actionType NOTIFY tileChanged)
    Q_PROPERTY(QString sound READ sound NOTIFY tileChanged)  // empty: no sound
    Q_PROPERTY(QVariantMap config READ config NOTIFY tileChanged)
    Q_PROPERTY(QString customImage READ customImage NOTIFY tileChanged)  // Base64, empty: none
    Q_PROPERTY(QVariantList decks READ decks NOTIFY decksChanged)        // {id, name} of every deck
    Q_PROPERTY(bool pictureBusy READ pictureBusy NOTIFY pictureBusyChanged)

public:
    explicit TileEditor(QObject* parent = nullptr);
    ~TileEditor() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString deckId() const { return m_deckId; }
    void setDeckId(const QString& id);
    QString tileId() const { return m_tileId; }
    void setTileId(const QString& id);

    bool found() const { return m_tile.has_value(); }
    QString label() const { return m_tile ? m_tile->label : QString(); }
    QString icon() const { return m_tile ? m_tile->icon : QString(); }
    QString color() const { return m_tile ? m_tile->color : QString(); }
    QString actionType() const;
    QString sound() const { return m_tile ? m_tile->sound.value_or(QString()) : QString(); }
    QVariantMap config() const;
    QString customImage() const;
    QVariantList decks() const { return m_decks; }
    bool pictureBusy() const { return m_pendingPictures > 0; }

    Q_INVOKABLE void setActionType(const QString& type);
    Q_INVOKABLE void setLabel(const QString& label);
    Q_INVOKABLE void setColor(const QString& name);
    Q_INVOKABLE void setCustomColor(const QColor& color);
    Q_INVOKABLE void setIcon(const QString& name);
    // The file name of a click sound; the empty text clears it.
    Q_INVOKABLE void setSound(const QString& file);
    // The whole configuration, as the form reports it.
    Q_INVOKABLE void setConfig(const QVariantMap& config);
    Q_INVOKABLE void removeCustomImage();
    Q_INVOKABLE void removeTile();
    // A picked picture file; the empty address (a cancelled chooser) does nothing.
    Q_INVOKABLE void uploadImage(const QUrl& file);
    // The full-size address of a GIF chosen in the picker, downloaded and stored as it is.
    Q_INVOKABLE void useGif(const QUrl& address);

signals:
    void storeChanged();
    void selectionChanged();
    void tileChanged();
    void decksChanged();
    void pictureBusyChanged();
    // A picture was stored, or could not be (the log says why).
    void pictureFinished(bool stored);

private:
    void refresh();
    std::optional<Tile> lookUp(const QString& deckId, const QString& tileId) const;
    // Applies the edit to the tile as stored now; nothing when the tile or its deck is gone.
    void editTile(const QString& deckId, const QString& tileId, const std::function<Tile(Tile)>& edit);
    void edit(const std::function<Tile(Tile)>& change) { editTile(m_deckId, m_tileId, change); }
    void storePicture(const QString& deckId, const QString& tileId, const QByteArray& bytes);
    QCoro::Task<> readPicture(QString deckId, QString tileId, QUrl file);
    QCoro::Task<> downloadGif(QString deckId, QString tileId, QUrl address);
    void setPending(int delta);

    QPointer<AppStore> m_store;
    QString m_deckId;
    QString m_tileId;
    std::optional<Tile> m_tile;
    QVariantList m_decks;
    int m_pendingPictures = 0;
    QNetworkAccessManager* m_network = nullptr;
};

}  // namespace corvanta
