#include "deck_designer.h"

#include <QDebug>
#include <QJsonObject>

#include "core/ids.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

// The first tile in position order on the slot: the one the mock-up shows there.
std::optional<Tile> tileOnSlot(const Deck& deck, int slot) {
    for (const Tile& tile : AppStore::sortedTiles(deck)) {
        if (tile.position == slot) return tile;
    }
    return std::nullopt;
}

// Runs a store operation that may name a deck no longer there (a page deleted meanwhile).
template <typename Operation>
void guarded(Operation&& operation) {
    try {
        operation();
    } catch (const UnknownDeckError& error) {
        qWarning().noquote() << u"Designer edit ignored: "_s + QString::fromStdString(error.what());
    }
}

}  // namespace

DeckDesigner::DeckDesigner(QObject* parent) : QObject(parent) {}

void DeckDesigner::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
}

const Deck* DeckDesigner::deck(const QString& deckId) const {
    if (!m_store) return nullptr;
    for (const Deck& deck : m_store->decks()) {
        if (deck.id == deckId) return &deck;
    }
    return nullptr;
}

QString DeckDesigner::newPage() {
    if (!m_store) return {};
    return m_store->addDeck(u"Page "_s + QString::number(m_store->decks().size() + 1)).id;
}

void DeckDesigner::selectPage(const QString& deckId) {
    if (m_store) m_store->setActiveDeck(deckId);
}

void DeckDesigner::renamePage(const QString& deckId, const QString& name) {
    if (m_store) guarded([&] { m_store->renameDeck(deckId, name); });
}

void DeckDesigner::setTargetApp(const QString& deckId, const QString& app) {
    if (!m_store) return;
    guarded([&] { m_store->updateDeckTargetApp(deckId, app.isEmpty() ? std::nullopt : std::optional(app)); });
}

void DeckDesigner::deletePage(const QString& deckId) {
    if (m_store) m_store->deleteDeck(deckId);
}

void DeckDesigner::setTheme(const QString& deckId, const QString& theme) {
    if (m_store) guarded([&] { m_store->updateDeckTheme(deckId, theme); });
}

void DeckDesigner::setGridSize(const QString& deckId, int size) {
    if (m_store) guarded([&] { m_store->updateDeckGridSize(deckId, size); });
}

void DeckDesigner::deleteTile(const QString& deckId, const QString& tileId) {
    if (m_store) guarded([&] { m_store->deleteTile(deckId, tileId); });
}

bool DeckDesigner::drop(const QString& deckId, int slot, const QVariantMap& payload) {
    const Deck* target = deck(deckId);
    if (!target || slot < 0) return false;
    const QString kind = payload.value(u"kind"_s).toString();
    if (kind == u"catalog"_s) return dropEntry(*target, slot, payload.value(u"entry"_s).toMap());
    if (kind == u"tile"_s) return dropTile(*target, slot, payload.value(u"tileId"_s).toString());
    return false;
}

int DeckDesigner::placeInFirstFreeSlot(const QString& deckId, const QVariantMap& entry) {
    const Deck* target = deck(deckId);
    if (!target) return -1;
    // The mock-up's eight slots, as the page miniatures count them.
    constexpr int kMockupSlots = 8;
    for (int slot = 0; slot < kMockupSlots; ++slot) {
        if (!tileOnSlot(*target, slot)) return dropEntry(*target, slot, entry) ? slot : -1;
    }
    return -1;
}

bool DeckDesigner::dropEntry(const Deck& deck, int slot, const QVariantMap& entry) {
    const QString deckId = deck.id;
    const std::optional<Tile> occupant = tileOnSlot(deck, slot);
    Tile tile;
    tile.id = occupant ? occupant->id : uid(u"t"_s);
    tile.label = entry.value(u"label"_s).toString();
    tile.icon = entry.value(u"icon"_s).toString();
    tile.color = entry.value(u"color"_s).toString();
    tile.actionType = actionTypeFromString(entry.value(u"type"_s).toString());
    tile.actionConfig = QJsonObject::fromVariantMap(entry.value(u"config"_s).toMap());
    tile.requiresConfirmation = false;
    tile.position = slot;
    if (occupant) {
        m_store->updateTile(deckId, tile);
        return true;
    }
    // addTile puts the tile last; the second step moves it onto the slot it was dropped on. The
    // screens hear of both as one change, so the tile never shows on the wrong slot.
    m_store->beginFrameBuild();
    m_store->addTile(deckId, tile);
    m_store->updateTile(deckId, tile);
    m_store->endFrameBuild();
    return true;
}

bool DeckDesigner::dropTile(const Deck& deck, int slot, const QString& tileId) {
    const QString deckId = deck.id;
    const auto dragged = std::find_if(deck.tiles.cbegin(), deck.tiles.cend(),
                                      [&](const Tile& tile) { return tile.id == tileId; });
    if (dragged == deck.tiles.cend()) return false;
    Tile moving = *dragged;
    const std::optional<Tile> occupant = tileOnSlot(deck, slot);
    if (occupant && occupant->id == moving.id) return false;
    m_store->beginFrameBuild();
    if (occupant) m_store->updateTile(deckId, occupant->copyWith({.position = moving.position}));
    m_store->updateTile(deckId, moving.copyWith({.position = slot}));
    m_store->endFrameBuild();
    return true;
}

}  // namespace corvanta
