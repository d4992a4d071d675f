#pragma once

#include <optional>

#include <QString>

// The text of the computer's pairing QR code, and how the phone reads what its camera scanned.
namespace corvanta::net {

inline constexpr quint16 kDefaultServerPort = 53117;

// "corvanta://pair?host=<host>&port=<port>&code=<code>", the values put in as they are.
QString pairingUri(const QString& host, int port, const QString& code);

// What a scanned text asks the phone to pair with.
struct ScannedPairing {
    QString code;
    std::optional<QString> host;  // none for a bare code: the address then comes from discovery
    quint16 port = kDefaultServerPort;
    bool operator==(const ScannedPairing&) const = default;
};

// A pairing URI with a non-empty "host" and "code" ("port" optional, the default port when it is
// not a port number), or a text of exactly six digits taken as a bare code; anything else is none.
std::optional<ScannedPairing> readScannedPairing(const QString& text);

}  // namespace corvanta::net
