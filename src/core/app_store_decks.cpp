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
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.position < b.position; });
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
    if (m_data.activeDeckId == deckId && !m_data.decks.isEmpty()) m_data.activeDeckId = m_data.decks.first().id;
    changed();
}

void AppStore::renameDeck(const QString& deckId, const QString& name) {
    Deck& deck = deckById(deckId);
    deck.name = name.isEmpty() ? u"Untitled"_s : name;
    deck.updatedAt = _now();
    changed();
}

void AppStore::setActiveDeck(const QString& deckId) {
    m_data.activeDeckId = deckId;
    changed();
}

void AppStore::updateDeckTargetApp(const QString& deckId, const std::optional<QString>& app) {
    Deck& deck = deckById(deckId);
    deck.targetApp = app;
    deck.updatedAt = _now();
    changed();
}

void AppStore::updateDeckGridSize(const QString& deckId, int size) {
    Deck& deck = deckById(deckId);
    deck.gridSize = size;
    deck.updatedAt = _now();
    changed();
}

void AppStore::updateDeckTheme(const QString& deckId, const QString& theme) {
    Deck& deck = deckById(deckId);
    deck.theme = theme;
    deck.updatedAt = _now();
    changed();
}

void AppStore::addTile(const QString& deckId, Tile tile) {
    Deck& deck = deckById(deckId);
    tile.position = static_cast<int>(deck.tiles.size());
    deck.tiles.append(std::move(tile));
    deck.updatedAt = _now();
    changed();
}

void AppStore::updateTile(const QString& deckId, const Tile& tile) {
    Deck& deck = deckById(deckId);
    for (Tile& existing : deck.tiles) {
        if (existing.id == tile.id) {
            existing = tile;
            break;
        }
    }
    deck.updatedAt = _now();
    changed();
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
