#include "phone_catalog.h"

#include <QDebug>
#include <QJsonObject>

#include "core/action_catalog.h"
#include "core/draft_tile.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QVariantMap entryMap(const ActionDef& entry) {
    return {{u"type"_s, actionTypeName(entry.type)},
            {u"label"_s, entry.label},
            {u"description"_s, entry.description},
            {u"icon"_s, entry.icon},
            {u"color"_s, entry.color},
            {u"sensitive"_s, entry.sensitive},
            {u"config"_s, entry.config.toVariantMap()}};
}

ActionDef readEntry(const QVariantMap& map) {
    ActionDef entry;
    entry.type = actionTypeFromString(map.value(u"type"_s).toString());
    entry.label = map.value(u"label"_s).toString();
    entry.description = map.value(u"description"_s).toString();
    entry.icon = map.value(u"icon"_s).toString();
    entry.color = map.value(u"color"_s).toString();
    entry.sensitive = map.value(u"sensitive"_s).toBool();
    entry.config = QJsonObject::fromVariantMap(map.value(u"config"_s).toMap());
    return entry;
}

QVariantMap tileMap(const Tile& tile) {
    return tile.toJson().toJsonObject().toVariantMap();
}

}  // namespace

QVariantList PhoneCatalog::entries() const {
    QVariantList list;
    for (const ActionDef& each : catalogActions()) list.append(entryMap(each));
    return list;
}

QVariantMap PhoneCatalog::entry(const QString& actionType) const {
    return entryMap(actionDef(actionTypeFromString(actionType)));
}

QString PhoneCatalog::typeName(const QVariant& stored) const {
    return actionTypeName(
        actionTypeFromString(stored.typeId() == QMetaType::QString ? stored.toString() : QString()));
}

QVariantMap PhoneCatalog::blankDraft() const {
    return tileMap(corvanta::blankDraft());
}

QVariantMap PhoneCatalog::applyDefaults(const QVariantMap& draft, const QVariantMap& entry) const {
    try {
        return tileMap(
            corvanta::applyDefaults(Tile::fromJson(QJsonObject::fromVariantMap(draft)), readEntry(entry)));
    } catch (const std::exception& error) {
        qWarning().noquote() << u"Unreadable draft tile: "_s + QString::fromUtf8(error.what());
        return draft;
    }
}

}  // namespace corvanta
