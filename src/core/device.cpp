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
    device.publicKey = json::nullableText(json, "publicKey"_L1);
    device.tokenHash = json::nullableText(json, "tokenHash"_L1);
    device.pairedAs = json::nullableText(json, "pairedAs"_L1);
    device.token = json::nullableText(json, "token"_L1);
    device.host = json::nullableText(json, "host"_L1);
    if (json.contains("port"_L1) && !json.value("port"_L1).isNull())
        device.port = json::optionalInt(json, "port"_L1, 0);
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
    // Written only when set, so records of phones that never resume stay as they were.
    const auto insertSet = [&map](const QString& key, const std::optional<QString>& text) {
        if (text) map.insert(key, *text);
    };
    insertSet(u"publicKey"_s, publicKey);
    insertSet(u"tokenHash"_s, tokenHash);
    insertSet(u"pairedAs"_s, pairedAs);
    insertSet(u"token"_s, token);
    insertSet(u"host"_s, host);
    if (port) map.insert(u"port"_s, *port);
    return map;
}

}  // namespace corvanta
