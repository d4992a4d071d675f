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

    // Computer: the SHA-256 of the phone's resume token, Base64url; the token itself is never kept.
    std::optional<QString> tokenHash;
    // Phone: what resumes the link without a new code — the id the computer knows this phone by, the
    // token it issued (sealed at rest), and where the computer was last reached.
    std::optional<QString> pairedAs;
    std::optional<QString> token;
    std::optional<QString> host;
    std::optional<int> port;

    // The phone holds what a resume needs.
    bool canResume() const { return pairedAs && token && host && port; }

    static Device fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Device&) const = default;
};

}  // namespace corvanta
