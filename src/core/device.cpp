#include "device.h"

#include "json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

QCborValue textOrNull(const std::optional<QString>& text) {
    return text ? QCborValue(*text) : QCborValue(nullptr);
}

}  // namespace

Device Device::fromJson(const QJsonObject& json) {
    Device device;
    device.id = json::requiredText(json, "id"_L1);
    device.name = json::requiredText(json, "name"_L1);
    device.platform = json::optionalText(json, "platform"_L1, u"phone"_s);
    device.trusted = json::optionalBool(json, "trusted"_L1, true);
    device.pairedAt = json::optionalInteger(json, "pairedAt"_L1, 0);
    device.lastSeenAt = json::optionalInteger(json, "lastSeenAt"_L1, 0);
    device.model = json::nullableText(json, "model"_L1);
    device.os = json::nullableText(json, "os"_L1);
    device.macAddress = json::nullableText(json, "macAddress"_L1);
    return device;
}

QCborMap Device::toJson() const {
    QCborMap map;
    map.insert(u"id"_s, id);
    map.insert(u"name"_s, name);
    map.insert(u"platform"_s, platform);
    map.insert(u"trusted"_s, trusted);
    map.insert(u"pairedAt"_s, pairedAt);
    map.insert(u"lastSeenAt"_s, lastSeenAt);
    map.insert(u"model"_s, textOrNull(model));
    map.insert(u"os"_s, textOrNull(os));
    map.insert(u"macAddress"_s, textOrNull(macAddress));
    return map;
}

}  // namespace corvanta
