#pragma once

#include <optional>

#include <QString>

namespace corvanta::net {

// The address of the companion's web page for a phone without the app, carrying the pairing code
// (and the computer's fingerprint) in the fragment, which a browser never sends to the server:
// "http://192.168.1.20:53117/app/#code=123456&fp=…". IPv6 addresses are bracketed.
QString webPairingLink(const QString& host, int port, const QString& code,
                       const std::optional<QString>& fingerprint = std::nullopt);

}  // namespace corvanta::net
