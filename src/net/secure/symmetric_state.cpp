#include "net/secure/symmetric_state.h"

#include <sodium.h>

#include <QStringBuilder>

#include "net/secure/hkdf.h"

namespace corvanta::net::secure {

namespace {

// Noise's HKDF(ck, ikm, 2): RFC 5869 with the chaining key as salt and no info.
std::pair<QByteArray, QByteArray> hkdf2(QByteArrayView chainingKey, QByteArrayView inputKeyMaterial) {
    QByteArray prk = hkdf::extract(chainingKey, inputKeyMaterial);
    const QByteArray out = hkdf::expand(prk, {}, 2 * kSha256Bytes);
    sodium_memzero(prk.data(), size_t(prk.size()));
    return {out.first(kSha256Bytes), out.sliced(kSha256Bytes)};
}

void wipe(QByteArray& bytes) {
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
}

}  // namespace

SymmetricState::SymmetricState(QByteArrayView protocolName) {
    m_h = protocolName.size() <= kSha256Bytes ? protocolName.toByteArray().leftJustified(kSha256Bytes, '\0')
                                              : sha256(protocolName);
    m_ck = m_h;
}

SymmetricState::~SymmetricState() {
    wipe(m_ck);
}

void SymmetricState::mixHash(QByteArrayView data) {
    m_h = sha256(QByteArray(m_h + data.toByteArray()));
}

void SymmetricState::mixKey(QByteArrayView inputKeyMaterial) {
    auto [ck, key] = hkdf2(m_ck, inputKeyMaterial);
    wipe(m_ck);
    m_ck = ck;
    m_cipher.emplace(key);
    wipe(key);
}

std::optional<QByteArray> SymmetricState::encryptAndHash(QByteArrayView plaintext) {
    std::optional<QByteArray> ciphertext =
        m_cipher ? m_cipher->encrypt(m_h, plaintext) : plaintext.toByteArray();
    if (ciphertext) mixHash(*ciphertext);
    return ciphertext;
}

std::optional<QByteArray> SymmetricState::decryptAndHash(QByteArrayView ciphertext) {
    std::optional<QByteArray> plaintext =
        m_cipher ? m_cipher->decrypt(m_h, ciphertext) : ciphertext.toByteArray();
    if (plaintext) mixHash(ciphertext);
    return plaintext;
}

std::pair<CipherState, CipherState> SymmetricState::split() const {
    auto [first, second] = hkdf2(m_ck, {});
    std::pair<CipherState, CipherState> states{CipherState(first), CipherState(second)};
    wipe(first);
    wipe(second);
    return states;
}

}  // namespace corvanta::net::secure
