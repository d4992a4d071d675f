#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "net/secure/cipher_state.h"

// The fixed strings and derivations of the secure link, version 1 (docs/secure-link.md).
namespace corvanta::net::secure::link {

inline constexpr quint8 kVersion = 1;
inline constexpr qsizetype kSessionIdPartBytes = 16;  // sid_c and sid_p each
inline constexpr qsizetype kCodeDigits = 6;

// CPace's channel identifier.
QByteArray channelIdentifier();
// sid = sid_c ‖ sid_p: each side contributes fresh bytes.
QByteArray sessionId(QByteArrayView sidC, QByteArrayView sidP);
// Whether `code` is six ASCII digits, the only PRS the link accepts.
bool isPairingCode(QByteArrayView code);

// The transport keys of a pairing, from CPace's ISK: HKDF-SHA256 with sid as salt and one info
// string per direction.
struct PairingKeys {
    QByteArray phoneToComputer;
    QByteArray computerToPhone;
};
PairingKeys pairingKeys(QByteArrayView isk, QByteArrayView sid);

// Noise's prologue for a resume on the connection whose ServerHello carried `sidC`.
QByteArray resumePrologue(QByteArrayView sidC);

}  // namespace corvanta::net::secure::link
