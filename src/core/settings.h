#pragma once

#include <optional>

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
    // The GIF service behind the inspector's picker: its API key (empty until the user enters one;
    // a credential, sealed at rest) and its base address, a setting so it can point elsewhere.
    QString giphyApiKey;
    QString giphyBaseUrl = QStringLiteral("https://api.giphy.com");
    // Computer: phones may still pair and resume over the plain, unencrypted protocol.
    bool allowUnencryptedPhones = false;
    // Computer: the display chosen for sharing, kept across restarts; none shares the first one.
    std::optional<int> selectedDisplayId;

    static Settings fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Settings&) const = default;
};

}  // namespace corvanta
