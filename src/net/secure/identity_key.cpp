#include "net/secure/identity_key.h"

#include <sodium.h>

#include <algorithm>

#include <QStringBuilder>

#include "net/secure/hkdf.h"

namespace corvanta::net::secure {

namespace {

constexpr char kFingerprintLabel[] = "corvanta/fingerprint/1";
constexpr qsizetype kFingerprintBytes = 16;

}  // namespace

IdentityKey::IdentityKey(const unsigned char* secret) {
    ensureSodium();
    std::copy_n(secret, kKeyBytes, m_secret.begin());
    crypto_scalarmult_base(m_public.data(), m_secret.data());
}

IdentityKey::~IdentityKey() {
    sodium_memzero(m_secret.data(), m_secret.size());
}

IdentityKey IdentityKey::generate(const RandomSource& random) {
    std::array<unsigned char, kKeyBytes> secret{};
    random(secret);
    IdentityKey key(secret.data());
    sodium_memzero(secret.data(), secret.size());
    return key;
}

std::optional<IdentityKey> IdentityKey::fromBytes(QByteArrayView secret) {
    if (secret.size() != kKeyBytes) return std::nullopt;
    return IdentityKey(reinterpret_cast<const unsigned char*>(secret.data()));
}

QByteArray IdentityKey::toBytes() const {
    return QByteArray(reinterpret_cast<const char*>(m_secret.data()), kKeyBytes);
}

QByteArray IdentityKey::publicKey() const {
    return QByteArray(reinterpret_cast<const char*>(m_public.data()), kKeyBytes);
}

QString IdentityKey::fingerprint() const {
    return fingerprintOf(publicKey());
}

std::optional<QByteArray> IdentityKey::dh(QByteArrayView peerPublicKey) const {
    if (peerPublicKey.size() != kKeyBytes) return std::nullopt;
    QByteArray shared(kKeyBytes, Qt::Uninitialized);
    // libsodium refuses an all-zero result, which is what every low-order point gives.
    if (crypto_scalarmult(reinterpret_cast<unsigned char*>(shared.data()), m_secret.data(),
                          reinterpret_cast<const unsigned char*>(peerPublicKey.data())) != 0)
        return std::nullopt;
    return shared;
}

QString fingerprintOf(QByteArrayView publicKey) {
    const QByteArray digest = sha256(QByteArray(kFingerprintLabel + publicKey.toByteArray()));
    return QString::fromLatin1(digest.first(kFingerprintBytes)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool fingerprintMatches(QByteArrayView publicKey, QStringView fingerprint) {
    const QString expected = fingerprintOf(publicKey);
    // The length of a well-formed fingerprint is no secret; only the content is compared in constant time.
    if (fingerprint.size() != expected.size()) return false;
    return sodium_memcmp(expected.utf16(), fingerprint.utf16(), size_t(expected.size()) * sizeof(char16_t)) ==
           0;
}

}  // namespace corvanta::net::secure
