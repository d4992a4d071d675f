#pragma once

#include <QRandomGenerator>

#include "core/persisted_state.h"

// A large stored state for the benchmarks: 100 decks of 16 tiles, every fifth tile with a 10 KiB
// image (about 4 MB of document in all).
namespace corvanta::bench {

constexpr int kDecks = 100;
constexpr int kTilesPerDeck = 16;
constexpr int kImageBytes = 10 * 1024;

// 100 decks of 16 tiles; every fifth tile carries a 10 KiB image (random bytes, so Base64 of it does
// not compress or repeat), and one tile per deck a smart-home token, so sealing is part of each save.
inline PersistedState largeState() {
    using namespace Qt::StringLiterals;
    QRandomGenerator random(20240601);
    PersistedState state;
    state.permissions = Permissions::defaults();
    for (int d = 0; d < kDecks; ++d) {
        Deck deck;
        deck.id = u"deck_%1"_s.arg(d, 8, 16, QLatin1Char('0'));
        deck.name = u"Deck %1"_s.arg(d);
        deck.icon = u"layers"_s;
        deck.createdAt = deck.updatedAt = 1700000000000 + d;
        for (int t = 0; t < kTilesPerDeck; ++t) {
            const int index = d * kTilesPerDeck + t;
            Tile tile;
            tile.id = u"tile_%1"_s.arg(index, 8, 16, QLatin1Char('0'));
            tile.label = u"Tile %1"_s.arg(index);
            tile.icon = u"bolt"_s;
            tile.color = u"blue"_s;
            tile.position = t;
            if (index % 5 == 0) {
                QByteArray image(kImageBytes, Qt::Uninitialized);
                random.fillRange(reinterpret_cast<quint32*>(image.data()), kImageBytes / 4);
                tile.actionType = ActionType::openApp;
                tile.actionConfig = {{"appName"_L1, u"Editor"_s},
                                     {"customImageBase64"_L1, QString::fromLatin1(image.toBase64())}};
            } else if (t == 1) {
                tile.actionType = ActionType::smartHome;
                tile.actionConfig = {{"smartHomeUrl"_L1, u"http://127.0.0.1:8123"_s},
                                     {"smartHomeToken"_L1, u"token-%1"_s.arg(index)},
                                     {"entityId"_L1, u"light.desk"_s}};
            } else {
                tile.actionType = ActionType::shortcut;
                tile.actionConfig = {{"shortcutName"_L1, u"Shortcut %1"_s.arg(index)}};
            }
            deck.tiles.append(tile);
        }
        state.decks.append(deck);
    }
    state.activeDeckId = state.decks.first().id;
    return state;
}

}  // namespace corvanta::bench
