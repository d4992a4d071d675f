#pragma once

#include <optional>

#include <QString>

// The text of the computer's pairing QR code, and how the phone reads what its camera scanned.
namespace corvanta::net {

inline constexpr quint16 kDefaultServerPort = 53117;

// "corvanta://pair?host=<host>&port=<port>&code=<code>&fp=<fingerprint>", the values put in as they
// are; "fp" (the computer's secure-link fingerprint) only when given.
QString pairingUri(const QString& host, int port, const QString& code,
                   const std::optional<QString>& fingerprint = std::nullopt);

// What a scanned text asks the phone to pair with.
struct ScannedPairing {
    QString code;
    std::optional<QString> host;  // none for a bare code: the address then comes from discovery
    // None when the link names no port: the port already in use stays.
    std::optional<quint16> port;
    // The computer's fingerprint when the link names one: the phone refuses a computer without it.
    std::optional<QString> fingerprint;
    bool operator==(const ScannedPairing&) const = default;
};

enum class ScanVerdict {
    ignored,   // neither a complete pairing link nor a bare code: the scanner keeps looking
    refused,   // a complete pairing link whose host, port or code is not fit to connect to
    accepted,  // pair with `pairing`
};

struct ScanReading {
    ScanVerdict verdict = ScanVerdict::ignored;
    ScannedPairing pairing;  // set only when accepted
    bool operator==(const ScanReading&) const = default;
};

// A pairing link with a non-empty "host" and "code" ("port" optional; the default port when it is
// not a number) is accepted only when the host is an IPv4 address or a name of letters, digits,
// dots and hyphens, the port lies in 1-65535, the code is six digits and "fp", when present, is a
// fingerprint (22 characters of Base64url), and refused otherwise. A text of exactly six digits is a
// bare code. Everything else is ignored.
ScanReading readScannedText(const QString& text);

}  // namespace corvanta::net
