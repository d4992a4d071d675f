#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "net/secure/random_source.h"

// An X25519 key pair: each program's long-term identity on the secure link, and the ephemeral keys
// of a handshake. Only the 32-byte secret is stored; the public key follows from it.
namespace corvanta::net::secure {

class IdentityKey {
public:
    static constexpr qsizetype kKeyBytes = 32;

    static IdentityKey generate(const RandomSource& random = systemRandom());
    // A key from toBytes(); none unless exactly kKeyBytes.
    static std::optional<IdentityKey> fromBytes(QByteArrayView secret);

    IdentityKey(const IdentityKey&) = default;
    IdentityKey& operator=(const IdentityKey&) = default;
    ~IdentityKey();

    // The secret, for the owner to seal at rest.
    QByteArray toBytes() const;
    QByteArray publicKey() const;
    // What the pairing QR link carries as "fp" for this key.
    QString fingerprint() const;

    // X25519(secret, peer); none when that is all zeros, as for a low-order peer key.
    std::optional<QByteArray> dh(QByteArrayView peerPublicKey) const;

private:
    explicit IdentityKey(const unsigned char* secret);

    std::array<unsigned char, kKeyBytes> m_secret{};
    std::array<unsigned char, kKeyBytes> m_public{};
};

// Base64url without padding of the first 16 bytes of SHA-256("corvanta/fingerprint/1" ‖ key).
QString fingerprintOf(QByteArrayView publicKey);
// Whether `fingerprint` is exactly the fingerprint of `publicKey`, compared in constant time.
bool fingerprintMatches(QByteArrayView publicKey, QStringView fingerprint);

}  // namespace corvanta::net::secure
