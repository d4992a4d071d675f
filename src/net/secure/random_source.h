#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include <QByteArray>

// Where the secure link draws its random bytes: session ids, ephemeral keys, CPace scalars, new
// identity keys. Injectable so that a handshake can be replayed byte for byte from fixed inputs.
namespace corvanta::net::secure {

// Fills the whole span. Each call must give fresh bytes.
using RandomSource = std::function<void(std::span<unsigned char>)>;

// The system's secure generator (libsodium's randombytes_buf).
RandomSource systemRandom();

// `size` fresh bytes from `random`.
QByteArray randomBytes(const RandomSource& random, qsizetype size);

// Overwrites secret bytes before they are let go, so they do not linger in freed memory.
void wipe(QByteArray& bytes);

// libsodium must be initialised before its first use; cheap to call again.
void ensureSodium();

}  // namespace corvanta::net::secure
