#pragma once

#include <optional>

#include <QCborMap>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "tile.h"

namespace corvanta {

// One page of tiles.
struct Deck {
    QString id;
    QString name;
    QString icon;
    QList<Tile> tiles;  // in stored order
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    int gridSize = 2;                  // 2, 3 or 4, as chosen in the designer
    std::optional<QString> targetApp;  // foreground application that makes this deck active
    QString theme = QStringLiteral("default");

    // Raises RecordError for a broken deck. Tiles are read one by one: a broken tile is skipped with a
    // "Skipping corrupt tile: " line and the others keep their order.
    static Deck fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Deck&) const = default;
};

}  // namespace corvanta
