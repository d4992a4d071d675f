#pragma once

#include <optional>

#include <QCborMap>
#include <QJsonObject>
#include <QString>

namespace corvanta {

// A paired device: on the computer each phone that paired with it, on the phone the one computer.
struct Device {
    QString id;
    QString name;
    QString platform = QStringLiteral("phone");  // "phone", "mac"; "iphone"/"android" in older documents
    bool trusted = true;
    qint64 pairedAt = 0;
    qint64 lastSeenAt = 0;
    std::optional<QString> model;
    std::optional<QString> os;
    std::optional<QString> macAddress;  // the computer's hardware address, for wake-on-LAN

    static Device fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Device&) const = default;
};

}  // namespace corvanta
