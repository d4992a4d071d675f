#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>

#include "net/secure/cipher_state.h"
#include "net/secure/identity_key.h"
#include "net/secure/random_source.h"
#include "net/secure/symmetric_state.h"

// Noise_IK_25519_ChaChaPoly_SHA256 (Noise Protocol Framework, revision 34), one handshake each:
//   <- s
//   ...
//   -> e, es, s, ss
//   <- e, ee, se
// The initiator knows the responder's static key beforehand and sends its own encrypted in the
// first message. A DH with an all-zero result ends the handshake.
namespace corvanta::net::secure {

// The transport states after Split(), seen from one side.
struct CipherPair {
    CipherState send;
    CipherState receive;
};

class NoiseIkInitiator {
public:
    static constexpr qsizetype kMessage1Overhead = 32 + 32 + 16 + 16;  // e, s and its tag, payload tag
    static constexpr qsizetype kMessage2Overhead = 32 + 16;            // e, payload tag

    NoiseIkInitiator(const IdentityKey& staticKey, QByteArrayView responderStaticKey,
                     QByteArrayView prologue);

    // -> e, es, s, ss, payload. None when a DH fails (the pinned key is of low order).
    std::optional<QByteArray> writeMessage1(QByteArrayView payload, const RandomSource& random);
    // <- e, ee, se, payload: the payload, or none when the message does not open.
    std::optional<QByteArray> readMessage2(QByteArrayView message);
    // Only after readMessage2 succeeded.
    CipherPair split() const;
    QByteArray handshakeHash() const { return m_state.handshakeHash(); }

private:
    enum class Step { message1, message2, done, failed };

    SymmetricState m_state;
    IdentityKey m_static;
    QByteArray m_remoteStatic;
    std::optional<IdentityKey> m_ephemeral;
    Step m_step = Step::message1;
};

class NoiseIkResponder {
public:
    struct FirstMessage {
        QByteArray initiatorStaticKey;
        QByteArray payload;
    };

    NoiseIkResponder(const IdentityKey& staticKey, QByteArrayView prologue);

    // -> e, es, s, ss, payload: the initiator's static key and the payload, or none when the
    // message does not open (sent to another key, under another prologue, or altered).
    std::optional<FirstMessage> readMessage1(QByteArrayView message);
    // <- e, ee, se, payload. Only after readMessage1 succeeded.
    std::optional<QByteArray> writeMessage2(QByteArrayView payload, const RandomSource& random);
    // Only after writeMessage2 succeeded.
    CipherPair split() const;
    QByteArray handshakeHash() const { return m_state.handshakeHash(); }

private:
    enum class Step { message1, message2, done, failed };

    SymmetricState m_state;
    IdentityKey m_static;
    QByteArray m_remoteStatic;
    QByteArray m_remoteEphemeral;
    Step m_step = Step::message1;
};

}  // namespace corvanta::net::secure
