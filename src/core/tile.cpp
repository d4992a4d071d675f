#include "tile.h"

#include "json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta {

Tile Tile::copyWith(const TileChanges& changes) const {
    Tile copy = *this;
    if (changes.label) copy.label = *changes.label;
    if (changes.icon) copy.icon = *changes.icon;
    if (changes.color) copy.color = *changes.color;
    if (changes.actionType) copy.actionType = *changes.actionType;
    if (changes.actionConfig) copy.actionConfig = *changes.actionConfig;
    if (changes.requiresConfirmation) copy.requiresConfirmation = *changes.requiresConfirmation;
    if (changes.position) copy.position = *changes.position;
    if (changes.sound) copy.sound = changes.sound;
    return copy;
}

Tile Tile::fromJson(const QJsonObject& json) {
    Tile tile;
    tile.id = json::requiredText(json, "id"_L1);
    tile.label = json::requiredText(json, "label"_L1);
    tile.icon = json::requiredText(json, "icon"_L1);
    tile.color = json::requiredText(json, "color"_L1);
    tile.actionType = actionTypeFromString(json::requiredText(json, "actionType"_L1));
    tile.actionConfig = json::optionalObject(json, "actionConfig"_L1);
    tile.requiresConfirmation = json::optionalBool(json, "requiresConfirmation"_L1, false);
    tile.position = json::optionalInt(json, "position"_L1, 0);
    tile.sound = json::nullableText(json, "sound"_L1);
    return tile;
}

QCborMap Tile::toJson() const {
    QCborMap map;
    map.insert(u"id"_s, id);
    map.insert(u"label"_s, label);
    map.insert(u"icon"_s, icon);
    map.insert(u"color"_s, color);
    map.insert(u"actionType"_s, actionTypeName(actionType));
    map.insert(u"actionConfig"_s, QCborValue::fromJsonValue(actionConfig));
    map.insert(u"requiresConfirmation"_s, requiresConfirmation);
    map.insert(u"position"_s, position);
    map.insert(u"sound"_s, sound ? QCborValue(*sound) : QCborValue(nullptr));
    return map;
}

}  // namespace corvanta
