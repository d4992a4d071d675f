#pragma once

#include <QCborMap>
#include <QJsonObject>
#include <QString>

namespace corvanta {

// One entry of the activity log.
struct ActionResult {
    QString id;
    QString tileId;
    QString tileLabel;
    QString deviceName;
    QString actionType;  // the tile's action-type name
    QString status;      // "success", "failed" or, on the phone, "offline"
    QString message;
    qint64 startedAt = 0;
    qint64 completedAt = 0;

    static ActionResult fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const ActionResult&) const = default;
};

}  // namespace corvanta
