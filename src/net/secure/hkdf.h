#pragma once

#include <QByteArray>
#include <QByteArrayView>

// HMAC-SHA256 and HKDF (RFC 5869) on top of it. libsodium 1.0.18 has no HKDF of its own; Noise's
// HKDF(ck, ikm, n) is exactly expand(extract(ck, ikm), "", n * 32).
namespace corvanta::net::secure {

inline constexpr qsizetype kSha256Bytes = 32;

QByteArray hmacSha256(QByteArrayView key, QByteArrayView message);
QByteArray sha256(QByteArrayView message);

namespace hkdf {

// PRK = HMAC-SHA256(salt, ikm).
QByteArray extract(QByteArrayView salt, QByteArrayView ikm);
// T(1) ‖ T(2) ‖ … cut to `length` bytes, T(i) = HMAC-SHA256(prk, T(i-1) ‖ info ‖ i). At most 255 blocks.
QByteArray expand(QByteArrayView prk, QByteArrayView info, qsizetype length);

}  // namespace hkdf

}  // namespace corvanta::net::secure
