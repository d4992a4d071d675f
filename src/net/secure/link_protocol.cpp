#include "net/secure/link_protocol.h"

#include <sodium.h>

#include <QStringBuilder>

#include "net/secure/hkdf.h"

namespace corvanta::net::secure::link {

QByteArray channelIdentifier() {
    return QByteArrayLiteral("corvanta/secure-link/1");
}

QByteArray sessionId(QByteArrayView sidC, QByteArrayView sidP) {
    return sidC.toByteArray() + sidP.toByteArray();
}

bool isPairingCode(QByteArrayView code) {
    if (code.size() != kCodeDigits) return false;
    for (const char c : code) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

PairingKeys pairingKeys(QByteArrayView isk, QByteArrayView sid) {
    QByteArray prk = hkdf::extract(sid, isk);
    PairingKeys keys{
        hkdf::expand(prk, "corvanta/secure-link/1 phone to computer", CipherState::kKeyBytes),
        hkdf::expand(prk, "corvanta/secure-link/1 computer to phone", CipherState::kKeyBytes),
    };
    sodium_memzero(prk.data(), size_t(prk.size()));
    return keys;
}

QByteArray resumePrologue(QByteArrayView sidC) {
    return QByteArrayLiteral("corvanta/secure-link/1 resume") + sidC.toByteArray();
}

}  // namespace corvanta::net::secure::link
