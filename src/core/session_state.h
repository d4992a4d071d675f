#pragma once

#include <optional>

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace corvanta {

// phone: a pairing link handed to the program (its argument, a clicked link). Its code is live, so it
// is used within a minute of arriving or not at all, and never kept beyond that.
struct ReceivedPairingLink {
    static constexpr qint64 kUsableMs = 60000;

    // A link that arrives now.
    ReceivedPairingLink(QString text, qint64 usableMs = kUsableMs)
        : text(std::move(text)), usableUntil(usableMs) {}

    QString text;
    QDeadlineTimer usableUntil;
    // The user agreed that it replaces the paired computer.
    bool confirmed = false;
};

// The computer's current pairing code and when it expires (ms since the epoch).
struct PairingCode {
    QString code;
    qint64 expiresAt = 0;
    bool operator==(const PairingCode&) const = default;
};

// A computer announced by a discovery beacon: its name, the sender's IPv4 address and the host
// server's port it announced.
struct FoundMac {
    QString name;
    QString host;
    int port = 53117;
    bool operator==(const FoundMac&) const = default;
};

// What the store knows about the running session and never stores: the link, live values, the
// screen stream. The role's services write these fields and then notify the store's listeners.
struct SessionState {
    // "notPaired", "pairing", "connected", "reconnecting", "offline" or "failed".
    QString connectionState = QStringLiteral("notPaired");
    std::optional<PairingCode> pairingCode;
    QHash<QString, QString> tileStates;  // phone: tile id → "running", "success", "failed", "default"
    QMap<QString, QString> liveData;     // live values by key, such as "muteMic" → "true"
    QString macName = QStringLiteral("PC/Mac");  // the computer's display name in either role
    std::optional<QString> localIp;
    std::optional<QString> macAddress;
    int serverPort = 53117;
    // computer: the fingerprint of its secure-link identity, which the pairing link carries
    std::optional<QString> fingerprint;
    std::optional<FoundMac> foundMac;      // phone: the last computer heard announcing itself
    // computer: the paired phones with an open connection, in the order they connected
    QStringList connectedDeviceIds;
    bool isScreenSharing = false;          // computer: the stream runs
    int screenViewers = 0;                 // computer: phones watching it now
    bool remoteScreenShareActive = false;  // phone: the computer announced a stream
    int screenSharePort = 53118;           // phone: port of the announced stream
    QList<QJsonObject> displays;           // computer: id, name, width, height, x, y, isMain
    std::optional<int> selectedDisplayId;
    std::optional<QString> lastActiveApp;
    // phone: waiting for the pairing screen to take it
    std::optional<ReceivedPairingLink> pairingLink;
};

}  // namespace corvanta
