#pragma once

#include <optional>

#include <QCborMap>
#include <QJsonObject>
#include <QString>

#include "action_type.h"

namespace corvanta {

// The fields Tile::copyWith may replace; an unset field keeps the tile's value (so sound cannot be cleared).
struct TileChanges {
    std::optional<QString> label = std::nullopt;
    std::optional<QString> icon = std::nullopt;
    std::optional<QString> color = std::nullopt;
    std::optional<ActionType> actionType = std::nullopt;
    std::optional<QJsonObject> actionConfig = std::nullopt;
    std::optional<bool> requiresConfirmation = std::nullopt;
    std::optional<int> position = std::nullopt;
    std::optional<QString> sound = std::nullopt;
};

// One button of a deck.
struct Tile {
    QString id;
    QString label;
    QString icon;   // glyph name
    QString color;  // palette colour name
    ActionType actionType = ActionType::openApp;
    QJsonObject actionConfig;  // the action's settings, keyed as the action-type table says
    bool requiresConfirmation = false;
    int position = 0;  // tiles show in ascending order of it
    std::optional<QString> sound;

    // A new tile with the same id. QJsonObject is a value type, so the copy's configuration can be
    // edited without touching this tile's.
    Tile copyWith(const TileChanges& changes = {}) const;

    // Raises RecordError on a missing required key or a key of the wrong type.
    static Tile fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Tile&) const = default;
};

}  // namespace corvanta
