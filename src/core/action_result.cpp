#include "action_result.h"

#include "json_fields.h"

using namespace Qt::StringLiterals;

namespace corvanta {

ActionResult ActionResult::fromJson(const QJsonObject& json) {
    ActionResult result;
    result.id = json::requiredText(json, "id"_L1);
    result.tileId = json::optionalText(json, "tileId"_L1);
    result.tileLabel = json::optionalText(json, "tileLabel"_L1);
    result.deviceName = json::optionalText(json, "deviceName"_L1);
    result.actionType = json::optionalText(json, "actionType"_L1);
    result.status = json::requiredText(json, "status"_L1);
    result.message = json::optionalText(json, "message"_L1);
    result.startedAt = json::optionalInteger(json, "startedAt"_L1, 0);
    result.completedAt = json::optionalInteger(json, "completedAt"_L1, 0);
    return result;
}

QCborMap ActionResult::toJson() const {
    QCborMap map;
    map.insert(u"id"_s, id);
    map.insert(u"tileId"_s, tileId);
    map.insert(u"tileLabel"_s, tileLabel);
    map.insert(u"deviceName"_s, deviceName);
    map.insert(u"actionType"_s, actionType);
    map.insert(u"status"_s, status);
    map.insert(u"message"_s, message);
    map.insert(u"startedAt"_s, startedAt);
    map.insert(u"completedAt"_s, completedAt);
    return map;
}

}  // namespace corvanta
