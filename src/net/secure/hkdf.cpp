#include "net/secure/hkdf.h"

#include <sodium.h>

#include <QStringBuilder>

#include "net/secure/random_source.h"

namespace corvanta::net::secure {

namespace {

// libsodium's pointer parameters must not be null even for empty input.
const unsigned char* bytesOf(QByteArrayView view) {
    static const unsigned char kNothing = 0;
    return view.isEmpty() ? &kNothing : reinterpret_cast<const unsigned char*>(view.data());
}

}  // namespace

QByteArray hmacSha256(QByteArrayView key, QByteArrayView message) {
    ensureSodium();
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, bytesOf(key), size_t(key.size()));
    crypto_auth_hmacsha256_update(&state, bytesOf(message), quint64(message.size()));
    QByteArray out(crypto_auth_hmacsha256_BYTES, Qt::Uninitialized);
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(out.data()));
    sodium_memzero(&state, sizeof state);
    return out;
}

QByteArray sha256(QByteArrayView message) {
    ensureSodium();
    QByteArray out(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(out.data()), bytesOf(message),
                       quint64(message.size()));
    return out;
}

namespace hkdf {

QByteArray extract(QByteArrayView salt, QByteArrayView ikm) {
    return hmacSha256(salt, ikm);
}

QByteArray expand(QByteArrayView prk, QByteArrayView info, qsizetype length) {
    Q_ASSERT(length >= 0 && length <= 255 * kSha256Bytes);
    QByteArray out;
    QByteArray block;
    for (int i = 1; out.size() < length; ++i) {
        QByteArray input = block + info.toByteArray();
        input.append(char(i));
        block = hmacSha256(prk, input);
        sodium_memzero(input.data(), size_t(input.size()));
        out += block;
    }
    sodium_memzero(block.data(), size_t(block.size()));
    out.truncate(length);
    return out;
}

}  // namespace hkdf

}  // namespace corvanta::net::secure
