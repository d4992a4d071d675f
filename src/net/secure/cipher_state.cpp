#include "net/secure/cipher_state.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

#include "net/secure/random_source.h"

namespace corvanta::net::secure {

namespace {

using Nonce = std::array<unsigned char, crypto_aead_chacha20poly1305_ietf_NPUBBYTES>;

Nonce nonceBytes(quint64 counter) {
    Nonce nonce{};
    for (int i = 0; i < 8; ++i) nonce[size_t(4 + i)] = static_cast<unsigned char>(counter >> (8 * i));
    return nonce;
}

const unsigned char* bytesOf(QByteArrayView view) {
    static const unsigned char kNothing = 0;
    return view.isEmpty() ? &kNothing : reinterpret_cast<const unsigned char*>(view.data());
}

}  // namespace

CipherState::CipherState(QByteArrayView key, quint64 nonce) : m_nonce(nonce) {
    ensureSodium();
    Q_ASSERT(key.size() == kKeyBytes);
    std::copy_n(reinterpret_cast<const unsigned char*>(key.data()), kKeyBytes, m_key.begin());
}

CipherState::~CipherState() {
    sodium_memzero(m_key.data(), m_key.size());
}

CipherState::CipherState(CipherState&& other) noexcept : m_key(other.m_key), m_nonce(other.m_nonce) {
    sodium_memzero(other.m_key.data(), other.m_key.size());
    other.m_nonce = kMaxNonce;
}

CipherState& CipherState::operator=(CipherState&& other) noexcept {
    if (this != &other) {
        m_key = other.m_key;
        m_nonce = std::exchange(other.m_nonce, kMaxNonce);
        sodium_memzero(other.m_key.data(), other.m_key.size());
    }
    return *this;
}

std::optional<QByteArray> CipherState::encrypt(QByteArrayView ad, QByteArrayView plaintext) {
    if (m_nonce == kMaxNonce) return std::nullopt;
    QByteArray out(plaintext.size() + kTagBytes, Qt::Uninitialized);
    unsigned long long written = 0;
    const Nonce nonce = nonceBytes(m_nonce);
    crypto_aead_chacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data()), &written,
                                              bytesOf(plaintext), quint64(plaintext.size()), bytesOf(ad),
                                              quint64(ad.size()), nullptr, nonce.data(), m_key.data());
    ++m_nonce;
    return out;
}

std::optional<QByteArray> CipherState::decrypt(QByteArrayView ad, QByteArrayView ciphertext) {
    if (m_nonce == kMaxNonce || ciphertext.size() < kTagBytes) return std::nullopt;
    QByteArray out(ciphertext.size() - kTagBytes, Qt::Uninitialized);
    unsigned long long written = 0;
    const Nonce nonce = nonceBytes(m_nonce);
    // An empty plaintext still needs a writable, non-null output pointer.
    unsigned char scratch = 0;
    unsigned char* target = out.isEmpty() ? &scratch : reinterpret_cast<unsigned char*>(out.data());
    if (crypto_aead_chacha20poly1305_ietf_decrypt(target, &written, nullptr, bytesOf(ciphertext),
                                                  quint64(ciphertext.size()), bytesOf(ad), quint64(ad.size()),
                                                  nonce.data(), m_key.data()) != 0)
        return std::nullopt;
    ++m_nonce;
    return out;
}

}  // namespace corvanta::net::secure
