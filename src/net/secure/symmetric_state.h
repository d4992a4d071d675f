#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QByteArrayView>

#include "net/secure/cipher_state.h"

// Noise's SymmetricState for SHA-256 and ChaChaPoly: the chaining key, the handshake hash, and
// the key of the moment once a DH result has been mixed in.
namespace corvanta::net::secure {

class SymmetricState {
public:
    // InitializeSymmetric(protocol_name).
    explicit SymmetricState(QByteArrayView protocolName);
    ~SymmetricState();
    SymmetricState(const SymmetricState&) = delete;
    SymmetricState& operator=(const SymmetricState&) = delete;

    void mixHash(QByteArrayView data);
    void mixKey(QByteArrayView inputKeyMaterial);
    // Before the first mixKey these pass the bytes through, as Noise says.
    std::optional<QByteArray> encryptAndHash(QByteArrayView plaintext);
    std::optional<QByteArray> decryptAndHash(QByteArrayView ciphertext);
    // The initiator's sending state first, the responder's sending state second.
    std::pair<CipherState, CipherState> split() const;

    QByteArray handshakeHash() const { return m_h; }

private:
    QByteArray m_ck;
    QByteArray m_h;
    std::optional<CipherState> m_cipher;
};

}  // namespace corvanta::net::secure
