#include "net/secure/random_source.h"

#include <sodium.h>

#include <cstdlib>

namespace corvanta::net::secure {

void ensureSodium() {
    // sodium_init fails only when the system cannot provide randomness at all; nothing in the link
    // can be made safe then.
    if (sodium_init() < 0) std::abort();
}

RandomSource systemRandom() {
    ensureSodium();
    return [](std::span<unsigned char> out) { randombytes_buf(out.data(), out.size()); };
}

QByteArray randomBytes(const RandomSource& random, qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    random(std::span(reinterpret_cast<unsigned char*>(bytes.data()), size_t(size)));
    return bytes;
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

}  // namespace corvanta::net::secure
