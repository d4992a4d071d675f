#include "deck_list_model.h"

#include "core/action_type.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QVariantList miniatureOf(const Deck& deck) {
    const QList<Tile> sorted = AppStore::sortedTiles(deck);
    QVariantList cells;
    for (int slot = 0; slot < DeckListModel::kSlots; ++slot) {
        const auto it = std::find_if(sorted.cbegin(), sorted.cend(),
                                     [&](const Tile& tile) { return tile.position == slot; });
        if (it == sorted.cend()) {
            cells.append(QVariantMap{{u"filled"_s, false}});
            continue;
        }
        const QString appPath = it->actionType == ActionType::openApp
                                    ? it->actionConfig.value("appPath"_L1).toString()
                                    : QString();
        cells.append(QVariantMap{
            {u"filled"_s, true}, {u"icon"_s, it->icon}, {u"color"_s, it->color}, {u"appPath"_s, appPath}});
    }
    return cells;
}

}  // namespace

DeckListModel::DeckListModel(QObject* parent) : KeyedListModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &DeckListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DeckListModel::countChanged);
}

void DeckListModel::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::stateChanged, this, &DeckListModel::refresh);
    emit storeChanged();
    refresh();
}

void DeckListModel::refresh() {
    QList<DeckRow> target;
    int activeIndex = -1;
    if (m_store) {
        const Deck* active = m_store->activeDeck();
        target.reserve(m_store->decks().size());
        for (const Deck& deck : m_store->decks()) {
            if (active && &deck == active) activeIndex = int(target.size());
            target.append({deck, active && &deck == active});
        }
    }
    syncTo(target);
    if (activeIndex != m_activeIndex) {
        m_activeIndex = activeIndex;
        emit activeIndexChanged();
    }
}

QHash<int, QByteArray> DeckListModel::roleNames() const {
    return {{DeckIdRole, "deckId"},       {NameRole, "name"},         {IconRole, "icon"},
            {ThemeRole, "theme"},         {GridSizeRole, "gridSize"}, {TargetAppRole, "targetApp"},
            {TileCountRole, "tileCount"}, {IsActiveRole, "isActive"}, {MiniatureRole, "miniature"}};
}

QVariant DeckListModel::value(const DeckRow& row, int role) const {
    const Deck& deck = row.deck;
    switch (role) {
        case DeckIdRole:
            return deck.id;
        case NameRole:
            return deck.name;
        case IconRole:
            return deck.icon;
        case ThemeRole:
            return deck.theme;
        case GridSizeRole:
            return deck.gridSize;
        case TargetAppRole:
            return deck.targetApp.value_or(QString());
        case TileCountRole:
            return static_cast<int>(deck.tiles.size());
        case IsActiveRole:
            return row.active;
        case MiniatureRole:
            return miniatureOf(deck);
        default:
            return {};
    }
}

}  // namespace corvanta
