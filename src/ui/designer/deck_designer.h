#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include "core/app_store.h"

namespace corvanta {

// The designer's edits of decks and tiles, as the sidebar and the design area ask for them. Each is
// one or two store operations; an id that no deck has changes nothing and is logged.
class DeckDesigner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit DeckDesigner(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);

    // Adds "Page N" (N = number of decks + 1), makes it active and returns its id.
    Q_INVOKABLE QString newPage();
    Q_INVOKABLE void selectPage(const QString& deckId);
    // An empty name becomes "Untitled".
    Q_INVOKABLE void renamePage(const QString& deckId, const QString& name);
    // An empty text clears the target: the deck then follows no application.
    Q_INVOKABLE void setTargetApp(const QString& deckId, const QString& app);
    // Does nothing while the store holds a single deck.
    Q_INVOKABLE void deletePage(const QString& deckId);
    Q_INVOKABLE void setTheme(const QString& deckId, const QString& theme);
    Q_INVOKABLE void setGridSize(const QString& deckId, int size);
    Q_INVOKABLE void deleteTile(const QString& deckId, const QString& tileId);

    // A drop on slot `slot` of the deck. The payload is either {"kind": "catalog", "entry": {type,
    // label, icon, color, config}} or {"kind": "tile", "tileId": id}:
    // - a catalog entry on an empty slot adds a new tile there; on an occupied slot it replaces that
    //   tile's look, action and configuration, keeping its id and clearing its sound;
    // - a tile on an empty slot moves there; on another tile the two swap; on itself nothing happens.
    // Returns whether the deck changed.
    Q_INVOKABLE bool drop(const QString& deckId, int slot, const QVariantMap& payload);
    // A catalog entry ({type, label, icon, color, config}) as a new tile on the first of the mock-up's
    // slots that holds no tile. Returns that slot, or -1 when every slot is taken.
    Q_INVOKABLE int placeInFirstFreeSlot(const QString& deckId, const QVariantMap& entry);

signals:
    void storeChanged();

private:
    bool dropEntry(const Deck& deck, int slot, const QVariantMap& entry);
    bool dropTile(const Deck& deck, int slot, const QString& tileId);
    const Deck* deck(const QString& deckId) const;

    QPointer<AppStore> m_store;
};

}  // namespace corvanta
