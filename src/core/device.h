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

    // The other side's long-term key on the secure link, Base64url: on the computer the phone's
    // static public key, which alone lets it resume; on the phone the computer's, pinned when pairing.
    std::optional<QString> publicKey;
    // Computer: the SHA-256 of a plain phone's resume token, Base64url; the token itself is never kept.
    std::optional<QString> tokenHash;
    // Phone: what resumes the link without a new code — the id the computer knows this phone by and
    // where the computer was last reached. `token` is what a plain pairing gave (sealed at rest); a
    // phone that holds one but no pinned key must pair again.
    std::optional<QString> pairedAs;
    std::optional<QString> token;
    std::optional<QString> host;
    std::optional<int> port;

    // The phone holds what a resume needs.
    bool canResume() const { return publicKey && host && port; }

    static Device fromJson(const QJsonObject& json);
    QCborMap toJson() const;

    bool operator==(const Device&) const = default;
};

}  // namespace corvanta
