#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include "core/app_store.h"
#include "keyed_list_model.h"

namespace corvanta {

struct DeckRow {
    Deck deck;
    bool active = false;
    bool operator==(const DeckRow&) const = default;
};

// The store's decks in store order, one row per deck, for the sidebar's page list. It follows the
// store row by row: a rename or a tile edit changes one row, a live-data tick changes none.
class DeckListModel : public KeyedListModel<DeckRow> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The row of the active deck, -1 without one: the page list keeps it in view.
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeIndexChanged)

public:
    enum Role {
        DeckIdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        ThemeRole,
        GridSizeRole,
        TargetAppRole,  // "" when the deck follows no application
        TileCountRole,
        IsActiveRole,
        // The first eight slots as the miniature draws them: one map per slot with "filled" and, when
        // filled, the tile's "icon", "color" and "appPath" (an openApp tile's application, else "").
        MiniatureRole,
    };
    Q_ENUM(Role)

    explicit DeckListModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int count() const { return rowCount(); }
    int activeIndex() const { return m_activeIndex; }

    QHash<int, QByteArray> roleNames() const override;

    // The slots the designer's mock-up and the page miniatures show.
    static constexpr int kSlots = 8;

signals:
    void storeChanged();
    void countChanged();
    void activeIndexChanged();

protected:
    QString keyOf(const DeckRow& row) const override { return row.deck.id; }
    QVariant value(const DeckRow& row, int role) const override;

private:
    void refresh();

    QPointer<AppStore> m_store;
    int m_activeIndex = -1;
};

}  // namespace corvanta
