#include "tile_list_model.h"

#include "ui/paint/tile_variant.h"

using namespace Qt::StringLiterals;

namespace corvanta {

TileListModel::TileListModel(QObject* parent) : KeyedListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &TileListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &TileListModel::countChanged);
}

void TileListModel::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &TileListModel::refresh);
    emit storeChanged();
    refresh();
}

void TileListModel::setDeckId(const QString& deckId) {
    if (m_deckId == deckId) return;
    m_deckId = deckId;
    emit deckIdChanged();
    refresh();
}

void TileListModel::setSlotCount(int count) {
    count = std::max(0, count);
    if (m_slots == count) return;
    m_slots = count;
    emit slotCountChanged();
    refresh();
}

const Deck* TileListModel::shownDeck() const {
    if (!m_store) return nullptr;
    if (m_deckId.isEmpty()) return m_store->activeDeck();
    for (const Deck& deck : m_store->decks()) {
        if (deck.id == m_deckId) return &deck;
    }
    return nullptr;
}

void TileListModel::refresh() {
    const Deck* deck = shownDeck();
    const QList<Tile> sorted = deck ? AppStore::sortedTiles(*deck) : QList<Tile>();
    QList<TileRow> target;
    if (m_slots == 0) {
        target.reserve(sorted.size());
        for (const Tile& tile : sorted) target.append({tile.id, -1, tile});
    } else {
        for (int slot = 0; slot < m_slots; ++slot) {
            const auto it = std::find_if(sorted.cbegin(), sorted.cend(),
                                         [&](const Tile& tile) { return tile.position == slot; });
            target.append(
                {QString::number(slot), slot, it == sorted.cend() ? std::nullopt : std::optional<Tile>(*it)});
        }
    }
    syncTo(target);
    QStringList ids;
    for (const TileRow& row : rows()) {
        if (row.tile) ids << row.tile->id;
    }
    if (ids != m_tileIds) {
        m_tileIds = ids;
        emit tileIdsChanged();
    }
    const QString shown = deck ? deck->id : QString();
    if (shown != m_shownDeckId) {
        m_shownDeckId = shown;
        emit shownDeckIdChanged();
    }
    const QString name = deck ? deck->name : QString();
    const QString theme = deck ? deck->theme : QString();
    const int gridSize = deck ? deck->gridSize : 0;
    if (name != m_deckName || theme != m_deckTheme || gridSize != m_deckGridSize) {
        m_deckName = name;
        m_deckTheme = theme;
        m_deckGridSize = gridSize;
        emit shownDeckChanged();
    }
}

QHash<int, QByteArray> TileListModel::roleNames() const {
    return {{TileIdRole, "tileId"}, {HasTileRole, "hasTile"},       {SlotRole, "slot"},
            {TileRole, "tile"},     {LabelRole, "label"},           {IconRole, "icon"},
            {ColorRole, "color"},   {ActionTypeRole, "actionType"}, {PositionRole, "position"}};
}

QVariant TileListModel::value(const TileRow& row, int role) const {
    const Tile* tile = row.tile ? &*row.tile : nullptr;
    switch (role) {
        case TileIdRole:
            return tile ? tile->id : QString();
        case HasTileRole:
            return tile != nullptr;
        case SlotRole:
            return row.slot;
        case TileRole:
            return tile ? QVariant(tileToVariant(*tile)) : QVariant::fromValue(nullptr);
        case LabelRole:
            return tile ? tile->label : QString();
        case IconRole:
            return tile ? tile->icon : QString();
        case ColorRole:
            return tile ? tile->color : QString();
        case ActionTypeRole:
            return tile ? actionTypeName(tile->actionType) : QString();
        case PositionRole:
            return tile ? tile->position : row.slot;
        default:
            return {};
    }
}

}  // namespace corvanta
