#include "deck.h"

#include <QCborArray>
#include <QDebug>

#include "json_fields.h"
#include "record_error.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QList<Tile> readTiles(const QJsonArray& array) {
    QList<Tile> tiles;
    tiles.reserve(array.size());
    for (const QJsonValue& element : array) {
        try {
            if (!element.isObject())
                throw RecordError(u"a tile must be an object, found "_s + json::typeName(element));
            tiles.append(Tile::fromJson(element.toObject()));
        } catch (const RecordError& error) {
            qWarning().noquote() << u"Skipping corrupt tile: "_s + error.text();
        }
    }
    return tiles;
}

}  // namespace

Deck Deck::fromJson(const QJsonObject& json) {
    Deck deck;
    deck.tiles = readTiles(json::optionalArray(json, "tiles"_L1));
    deck.id = json::requiredText(json, "id"_L1);
    deck.name = json::requiredText(json, "name"_L1);
    deck.icon = json::requiredText(json, "icon"_L1);
    deck.createdAt = json::optionalInteger(json, "createdAt"_L1, 0);
    deck.updatedAt = json::optionalInteger(json, "updatedAt"_L1, 0);
    deck.gridSize = json::optionalInt(json, "gridSize"_L1, 2);
    deck.targetApp = json::nullableText(json, "targetApp"_L1);
    deck.theme = json::optionalText(json, "theme"_L1, u"default"_s);
    return deck;
}

QCborMap Deck::toJson() const {
    QCborArray tileArray;
    for (const Tile& tile : tiles) tileArray.append(tile.toJson());
    QCborMap map;
    map.insert(u"id"_s, id);
    map.insert(u"name"_s, name);
    map.insert(u"icon"_s, icon);
    map.insert(u"tiles"_s, tileArray);
    map.insert(u"createdAt"_s, createdAt);
    map.insert(u"updatedAt"_s, updatedAt);
    map.insert(u"gridSize"_s, gridSize);
    if (targetApp) map.insert(u"targetApp"_s, *targetApp);
    map.insert(u"theme"_s, theme);
    return map;
}

}  // namespace corvanta
