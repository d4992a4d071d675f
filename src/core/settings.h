#pragma once

#include <QCborMap>
#include <QJsonObject>
#include <QString>

namespace corvanta {

// The user's settings. Every key is optional; a present key of the wrong type fails the read.
struct Settings {
    QString phoneName = QStringLiteral("My Phone");
    QString macName = QStringLiteral("My Mac");
    bool soundFeedback = true;
    bool hapticFeedback = true;
    bool launchAtLogin = true;
    bool confirmShell = true;
    bool hasSeenOnboarding = false;
    QString lastSeenVersion;

    static Settings fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Settings&) const = default;
};

}  // namespace corvanta
