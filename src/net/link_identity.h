#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "net/secure/identity_key.h"

namespace corvanta {
class AppStore;
}

// This program's long-term key on the secure link, and how static public keys are written in the
// stored document.
namespace corvanta::net {

// The key kept in the store's document; made (and saved at once) when there is none, or when the
// stored one cannot be read.
secure::IdentityKey ownIdentity(AppStore& store);

// Base64url without padding, as device records keep keys.
QString keyText(const QByteArray& key);
// The key written by keyText; none unless it decodes to exactly 32 bytes.
std::optional<QByteArray> keyFromText(const QString& text);

}  // namespace corvanta::net
