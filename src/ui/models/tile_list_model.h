#pragma once

#include <optional>

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "core/app_store.h"
#include "keyed_list_model.h"

namespace corvanta {

struct TileRow {
    QString key;  // the tile's id, or the slot's number in slot mode
    int slot = -1;
    std::optional<Tile> tile;
    bool operator==(const TileRow&) const = default;
};

// The tiles of one deck, following the store row by row: an edit of one tile changes one row, a
// live-data tick changes none.
//
// Without slots the rows are the deck's tiles in ascending position. With slots (the designer's
// mock-up) there is exactly one row per slot, and slot s holds the first tile in that order whose
// position is s, or nothing; tiles beyond the slots and second tiles on one position are not listed.
class TileListModel : public KeyedListModel<TileRow> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Empty follows the store's active deck.
    Q_PROPERTY(QString deckId READ deckId WRITE setDeckId NOTIFY deckIdChanged)
    Q_PROPERTY(int slotCount READ slotCount WRITE setSlotCount NOTIFY slotCountChanged)
    // The deck shown: the one with deckId (or the active deck), "" when there is none.
    Q_PROPERTY(QString shownDeckId READ shownDeckId NOTIFY shownDeckIdChanged)
    // The shown deck's own fields; "" and 0 when there is none.
    Q_PROPERTY(QString deckName READ deckName NOTIFY shownDeckChanged)
    Q_PROPERTY(QString deckTheme READ deckTheme NOTIFY shownDeckChanged)
    Q_PROPERTY(int deckGridSize READ deckGridSize NOTIFY shownDeckChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The ids of the tiles listed, in row order (empty slots left out).
    Q_PROPERTY(QStringList tileIds READ tileIds NOTIFY tileIdsChanged)

public:
    enum Role {
        TileIdRole = Qt::UserRole + 1,  // "" for an empty slot
        HasTileRole,
        SlotRole,  // -1 without slots
        TileRole,  // the stored form (see tileToVariant), null for an empty slot
        LabelRole,
        IconRole,
        ColorRole,
        ActionTypeRole,
        PositionRole,
    };
    Q_ENUM(Role)

    explicit TileListModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString deckId() const { return m_deckId; }
    void setDeckId(const QString& deckId);
    int slotCount() const { return m_slots; }
    void setSlotCount(int count);
    QString shownDeckId() const { return m_shownDeckId; }
    QString deckName() const { return m_deckName; }
    QString deckTheme() const { return m_deckTheme; }
    int deckGridSize() const { return m_deckGridSize; }
    int count() const { return rowCount(); }
    QStringList tileIds() const { return m_tileIds; }

    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void deckIdChanged();
    void slotCountChanged();
    void shownDeckIdChanged();
    void shownDeckChanged();
    void countChanged();
    void tileIdsChanged();

protected:
    QString keyOf(const TileRow& row) const override { return row.key; }
    QVariant value(const TileRow& row, int role) const override;

private:
    void refresh();
    const Deck* shownDeck() const;

    QPointer<AppStore> m_store;
    QString m_deckId;
    int m_slots = 0;
    QString m_shownDeckId;
    QStringList m_tileIds;
    QString m_deckName;
    QString m_deckTheme;
    int m_deckGridSize = 0;
};

}  // namespace corvanta
