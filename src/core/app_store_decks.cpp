// Deck and tile operations of the store.
#include <algorithm>

#include "app_store.h"
#include "ids.h"

using namespace Qt::StringLiterals;

namespace corvanta {

const Deck* AppStore::activeDeck() const {
    for (const Deck& deck : m_data.decks) {
        if (deck.id == m_data.activeDeckId) return &deck;
    }
    return m_data.decks.isEmpty() ? nullptr : &m_data.decks.first();
}

QList<Tile> AppStore::sortedTiles(const Deck& deck) {
    QList<Tile> tiles = deck.tiles;
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const Tile& a, const Tile& b) { return a.position < b.position; });
    return tiles;
}

Deck& AppStore::deckById(const QString& deckId) {
    const auto it = std::find_if(m_data.decks.begin(), m_data.decks.end(),
                                 [&](const Deck& deck) { return deck.id == deckId; });
    if (it == m_data.decks.end()) throw UnknownDeckError(deckId);
    return *it;
}

Deck AppStore::addDeck(const QString& name) {
    Deck deck;
    deck.id = uid(u"deck"_s);
    deck.name = name;
    deck.icon = u"layers"_s;
    deck.createdAt = deck.updatedAt = _now();
    m_data.decks.append(deck);
    m_data.activeDeckId = deck.id;
    changed();
    return deck;
}

void AppStore::deleteDeck(const QString& deckId) {
    if (m_data.decks.size() <= 1) return;  // the last deck stays, without a save or a notification
    m_data.decks.removeIf([&](const Deck& deck) { return deck.id == deckId; });
    if (m_data.activeDeckId == deckId && !m_data.decks.isEmpty())
        m_data.activeDeckId = m_data.decks.first().id;
    changed();
}

void AppStore::editDeck(const QString& deckId, const std::function<void(Deck&)>& edit) {
    Deck& deck = deckById(deckId);
    edit(deck);
    deck.updatedAt = _now();
    changed();
}

void AppStore::renameDeck(const QString& deckId, const QString& name) {
    editDeck(deckId, [&](Deck& deck) { deck.name = name.isEmpty() ? u"Untitled"_s : name; });
}

void AppStore::setActiveDeck(const QString& deckId) {
    m_data.activeDeckId = deckId;
    changed();
}

void AppStore::forceActiveDeck(const QString& deckId) {
    m_data.activeDeckId = deckId;
    notifyListeners();
    save();
}

void AppStore::updateDeckTargetApp(const QString& deckId, const std::optional<QString>& app) {
    editDeck(deckId, [&](Deck& deck) { deck.targetApp = app; });
}

void AppStore::updateDeckGridSize(const QString& deckId, int size) {
    editDeck(deckId, [&](Deck& deck) { deck.gridSize = size; });
}

void AppStore::updateDeckTheme(const QString& deckId, const QString& theme) {
    editDeck(deckId, [&](Deck& deck) { deck.theme = theme; });
}

void AppStore::addTile(const QString& deckId, Tile tile) {
    editDeck(deckId, [&](Deck& deck) {
        tile.position = static_cast<int>(deck.tiles.size());
        deck.tiles.append(std::move(tile));
    });
}

void AppStore::updateTile(const QString& deckId, const Tile& tile) {
    editDeck(deckId, [&](Deck& deck) {
        const auto it = std::find_if(deck.tiles.begin(), deck.tiles.end(),
                                     [&](const Tile& existing) { return existing.id == tile.id; });
        if (it != deck.tiles.end()) *it = tile;
    });
}

void AppStore::deleteTile(const QString& deckId, const QString& tileId) {
    Deck& deck = deckById(deckId);
    deck.tiles.removeIf([&](const Tile& tile) { return tile.id == tileId; });
    for (qsizetype i = 0; i < deck.tiles.size(); ++i) deck.tiles[i].position = static_cast<int>(i);
    changed();
}

void AppStore::updateSettings(std::optional<bool> hasSeenOnboarding) {
    if (hasSeenOnboarding) m_data.settings.hasSeenOnboarding = *hasSeenOnboarding;
    changed();
}

}  // namespace corvanta
