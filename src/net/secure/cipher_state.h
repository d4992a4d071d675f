#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>

// One direction's ChaCha20-Poly1305 (IETF) key with its message counter, as Noise's CipherState:
// the nonce is four zero bytes followed by the counter in 64-bit little-endian, and each message
// uses the next counter. Both ends count, so a frame replayed, dropped or reordered fails to open.
namespace corvanta::net::secure {

class CipherState {
public:
    static constexpr qsizetype kKeyBytes = 32;
    static constexpr qsizetype kTagBytes = 16;
    // Noise reserves 2^64-1: a state that reaches it refuses to go on.
    static constexpr quint64 kMaxNonce = ~quint64(0);

    // `key` must hold kKeyBytes.
    explicit CipherState(QByteArrayView key, quint64 nonce = 0);
    ~CipherState();
    CipherState(CipherState&& other) noexcept;
    CipherState& operator=(CipherState&& other) noexcept;
    CipherState(const CipherState&) = delete;
    CipherState& operator=(const CipherState&) = delete;

    // Ciphertext ‖ tag under the next counter; none once the counters are used up.
    std::optional<QByteArray> encrypt(QByteArrayView ad, QByteArrayView plaintext);
    // The plaintext, or none when the message does not open under the next counter (the counter
    // then stays where it was) or the counters are used up.
    std::optional<QByteArray> decrypt(QByteArrayView ad, QByteArrayView ciphertext);

    quint64 nonce() const { return m_nonce; }

private:
    std::array<unsigned char, kKeyBytes> m_key{};
    quint64 m_nonce = 0;
};

}  // namespace corvanta::net::secure
