#include "net/secure/noise_ik.h"

#include <sodium.h>

#include <QStringBuilder>

namespace corvanta::net::secure {

namespace {

constexpr char kProtocolName[] = "Noise_IK_25519_ChaChaPoly_SHA256";
constexpr qsizetype kDhBytes = IdentityKey::kKeyBytes;

// MixKey(DH(…)); false when the DH result is all zeros.
bool mixDh(SymmetricState& state, const IdentityKey& own, QByteArrayView peerPublicKey) {
    std::optional<QByteArray> shared = own.dh(peerPublicKey);
    if (!shared) return false;
    state.mixKey(*shared);
    sodium_memzero(shared->data(), size_t(shared->size()));
    return true;
}

}  // namespace

NoiseIkInitiator::NoiseIkInitiator(const IdentityKey& staticKey, QByteArrayView responderStaticKey,
                                   QByteArrayView prologue)
    : m_state(kProtocolName), m_static(staticKey), m_remoteStatic(responderStaticKey.toByteArray()) {
    m_state.mixHash(prologue);
    m_state.mixHash(m_remoteStatic);
    if (m_remoteStatic.size() != kDhBytes) m_step = Step::failed;
}

std::optional<QByteArray> NoiseIkInitiator::writeMessage1(QByteArrayView payload,
                                                          const RandomSource& random) {
    if (m_step != Step::message1) return std::nullopt;
    m_step = Step::failed;
    m_ephemeral = IdentityKey::generate(random);
    QByteArray message = m_ephemeral->publicKey();
    m_state.mixHash(message);
    if (!mixDh(m_state, *m_ephemeral, m_remoteStatic)) return std::nullopt;  // es
    const std::optional<QByteArray> sealedStatic = m_state.encryptAndHash(m_static.publicKey());
    if (!sealedStatic) return std::nullopt;
    message += *sealedStatic;
    if (!mixDh(m_state, m_static, m_remoteStatic)) return std::nullopt;  // ss
    const std::optional<QByteArray> sealedPayload = m_state.encryptAndHash(payload);
    if (!sealedPayload) return std::nullopt;
    m_step = Step::message2;
    return message + *sealedPayload;
}

std::optional<QByteArray> NoiseIkInitiator::readMessage2(QByteArrayView message) {
    if (m_step != Step::message2) return std::nullopt;
    m_step = Step::failed;
    if (message.size() < kMessage2Overhead) return std::nullopt;
    const QByteArrayView remoteEphemeral = message.first(kDhBytes);
    m_state.mixHash(remoteEphemeral);
    if (!mixDh(m_state, *m_ephemeral, remoteEphemeral)) return std::nullopt;  // ee
    if (!mixDh(m_state, m_static, remoteEphemeral)) return std::nullopt;      // se
    std::optional<QByteArray> payload = m_state.decryptAndHash(message.sliced(kDhBytes));
    if (!payload) return std::nullopt;
    m_step = Step::done;
    m_ephemeral.reset();
    return payload;
}

CipherPair NoiseIkInitiator::split() const {
    Q_ASSERT(m_step == Step::done);
    auto [initiatorToResponder, responderToInitiator] = m_state.split();
    return {std::move(initiatorToResponder), std::move(responderToInitiator)};
}

NoiseIkResponder::NoiseIkResponder(const IdentityKey& staticKey, QByteArrayView prologue)
    : m_state(kProtocolName), m_static(staticKey) {
    m_state.mixHash(prologue);
    m_state.mixHash(m_static.publicKey());
}

std::optional<NoiseIkResponder::FirstMessage> NoiseIkResponder::readMessage1(QByteArrayView message) {
    if (m_step != Step::message1) return std::nullopt;
    m_step = Step::failed;
    if (message.size() < NoiseIkInitiator::kMessage1Overhead) return std::nullopt;
    m_remoteEphemeral = message.first(kDhBytes).toByteArray();
    m_state.mixHash(m_remoteEphemeral);
    if (!mixDh(m_state, m_static, m_remoteEphemeral)) return std::nullopt;  // es
    std::optional<QByteArray> remoteStatic = m_state.decryptAndHash(message.sliced(kDhBytes, kDhBytes + 16));
    if (!remoteStatic) return std::nullopt;
    m_remoteStatic = *remoteStatic;
    if (!mixDh(m_state, m_static, m_remoteStatic)) return std::nullopt;  // ss
    std::optional<QByteArray> payload = m_state.decryptAndHash(message.sliced(2 * kDhBytes + 16));
    if (!payload) return std::nullopt;
    m_step = Step::message2;
    return FirstMessage{m_remoteStatic, *payload};
}

std::optional<QByteArray> NoiseIkResponder::writeMessage2(QByteArrayView payload,
                                                          const RandomSource& random) {
    if (m_step != Step::message2) return std::nullopt;
    m_step = Step::failed;
    const IdentityKey ephemeral = IdentityKey::generate(random);
    QByteArray message = ephemeral.publicKey();
    m_state.mixHash(message);
    if (!mixDh(m_state, ephemeral, m_remoteEphemeral)) return std::nullopt;  // ee
    if (!mixDh(m_state, ephemeral, m_remoteStatic)) return std::nullopt;     // se
    const std::optional<QByteArray> sealedPayload = m_state.encryptAndHash(payload);
    if (!sealedPayload) return std::nullopt;
    m_step = Step::done;
    return message + *sealedPayload;
}

CipherPair NoiseIkResponder::split() const {
    Q_ASSERT(m_step == Step::done);
    auto [initiatorToResponder, responderToInitiator] = m_state.split();
    return {std::move(responderToInitiator), std::move(initiatorToResponder)};
}

}  // namespace corvanta::net::secure
