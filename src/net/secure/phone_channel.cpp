#include "net/secure/phone_channel.h"

#include <sodium.h>

#include <utility>

#include "net/secure/cpace.h"
#include "net/secure/link_protocol.h"
#include "net/secure/noise_ik.h"
#include "net/secure/secure_transport.h"

namespace corvanta::net::secure {

struct PhoneChannel::State {
    enum class Mode { pair, resume };
    enum class Stage { awaitingHello, awaitingPairReply, awaitingResumeReply, established, failed };

    State(Mode mode, const IdentityKey& identity, RandomSource random)
        : mode(mode), identity(identity), random(std::move(random)) {}
    ~State() {
        wipe(code);
        wipe(scalar);
    }

    Mode mode;
    Stage stage = Stage::awaitingHello;
    IdentityKey identity;
    RandomSource random;

    // Pairing by code.
    QByteArray code;
    std::optional<QString> pinnedFingerprint;
    QByteArray sid;
    QByteArray scalar;  // ya
    QByteArray share;   // Ya

    // Resume.
    std::optional<NoiseIkInitiator> noise;

    QByteArray peerStaticKey;
    std::optional<SecureTransport> transport;
    std::optional<Failure> failure;

    ChannelStep fail(FailureReason reason, HandshakeErrorCode errorCode = HandshakeErrorCode::malformed,
                     QString text = {}) {
        stage = Stage::failed;
        wipe(code);
        wipe(scalar);
        noise.reset();
        transport.reset();
        failure = Failure{reason, errorCode, std::move(text)};
        return ChannelStep{.failure = failure};
    }

    ChannelStep onHello(const ServerHello& hello);
    ChannelStep onPairReply(const PairReply& reply);
    ChannelStep onResumeReply(const ResumeReply& reply);
    ChannelStep onData(const DataMessage& data);
};

ChannelStep PhoneChannel::State::onHello(const ServerHello& hello) {
    if (hello.version != link::kVersion) return fail(FailureReason::versionNotSupported);
    if (mode == Mode::resume) {
        std::optional<QByteArray> message = noise->writeMessage1({}, random);
        if (!message) return fail(FailureReason::resumeFailed);
        stage = Stage::awaitingResumeReply;
        return ChannelStep{.outgoing = {writeSecureMessage(ResumeStart{*message})}};
    }
    // A code that cannot be right is not worth a guess at the computer.
    if (!link::isPairingCode(code)) return fail(FailureReason::wrongCode);
    const QByteArray sidP = randomBytes(random, link::kSessionIdPartBytes);
    sid = link::sessionId(hello.sidC, sidP);
    const QByteArray generator = cpace::calculateGenerator(code, link::channelIdentifier(), sid);
    wipe(code);
    scalar = cpace::sampleScalar(random);
    const std::optional<QByteArray> ya = cpace::scalarMult(scalar, generator);
    if (!ya) return fail(FailureReason::malformed);
    share = *ya;
    stage = Stage::awaitingPairReply;
    return ChannelStep{.outgoing = {writeSecureMessage(PairStart{sidP, share, identity.publicKey()})}};
}

ChannelStep PhoneChannel::State::onPairReply(const PairReply& reply) {
    if (pinnedFingerprint && !fingerprintMatches(reply.staticKey, *pinnedFingerprint))
        return fail(FailureReason::fingerprintMismatch);
    // A low-order static key could never be resumed with.
    if (!identity.dh(reply.staticKey)) return fail(FailureReason::malformed);
    std::optional<QByteArray> k = cpace::scalarMultVfy(scalar, reply.share);
    wipe(scalar);
    if (!k) return fail(FailureReason::malformed);
    QByteArray isk = cpace::isk(sid, *k, share, identity.publicKey(), reply.share, reply.staticKey);
    wipe(*k);
    link::PairingKeys keys = link::pairingKeys(isk, sid);
    wipe(isk);
    CipherState send(keys.phoneToComputer);
    CipherState receive(keys.computerToPhone);
    wipe(keys.phoneToComputer);
    wipe(keys.computerToPhone);
    const QByteArray replyAd(1, char(MessageKind::pairReply));
    // Only the computer that knows the code can make this open.
    if (!receive.decrypt(replyAd, reply.confirmation)) return fail(FailureReason::wrongCode);
    const QByteArray finishAd(1, char(MessageKind::pairFinish));
    const std::optional<QByteArray> confirmation = send.encrypt(finishAd, {});
    if (!confirmation) return fail(FailureReason::malformed);
    transport.emplace(std::move(send), std::move(receive));
    peerStaticKey = reply.staticKey;
    stage = Stage::established;
    return ChannelStep{.outgoing = {writeSecureMessage(PairFinish{*confirmation})},
                       .events = {Paired{peerStaticKey}}};
}

ChannelStep PhoneChannel::State::onResumeReply(const ResumeReply& reply) {
    if (!noise->readMessage2(reply.handshake)) return fail(FailureReason::resumeFailed);
    CipherPair states = noise->split();
    noise.reset();
    transport.emplace(std::move(states.send), std::move(states.receive));
    stage = Stage::established;
    return ChannelStep{.events = {Resumed{peerStaticKey}}};
}

ChannelStep PhoneChannel::State::onData(const DataMessage& data) {
    auto opened = transport->open(data);
    if (const auto* reason = std::get_if<FailureReason>(&opened)) return fail(*reason);
    return ChannelStep{.message = std::get<AppMessage>(std::move(opened))};
}

PhoneChannel::PhoneChannel(std::unique_ptr<State> state) : m_state(std::move(state)) {}
PhoneChannel::PhoneChannel(PhoneChannel&&) noexcept = default;
PhoneChannel& PhoneChannel::operator=(PhoneChannel&&) noexcept = default;
PhoneChannel::~PhoneChannel() = default;

PhoneChannel PhoneChannel::pairWithCode(const IdentityKey& identity, const QString& code,
                                        std::optional<QString> pinnedFingerprint, RandomSource random) {
    auto state = std::make_unique<State>(State::Mode::pair, identity, std::move(random));
    state->code = code.toUtf8();
    state->pinnedFingerprint = std::move(pinnedFingerprint);
    return PhoneChannel(std::move(state));
}

PhoneChannel PhoneChannel::resume(const IdentityKey& identity, const QByteArray& computerStaticKey,
                                  RandomSource random) {
    auto state = std::make_unique<State>(State::Mode::resume, identity, std::move(random));
    state->peerStaticKey = computerStaticKey;
    return PhoneChannel(std::move(state));
}

ChannelStep PhoneChannel::receive(QByteArrayView message) {
    State& s = *m_state;
    if (s.stage == State::Stage::failed) return ChannelStep{.failure = s.failure};
    const SecureReading reading = readSecureMessage(message);
    if (!reading.message) return s.fail(FailureReason::malformed);
    const SecureMessage& m = *reading.message;

    // The computer explains a refusal only before encryption is up.
    if (const auto* error = std::get_if<HandshakeError>(&m); error && s.stage != State::Stage::established)
        return s.fail(FailureReason::refused, error->code, error->text);

    switch (s.stage) {
        case State::Stage::awaitingHello:
            if (const auto* hello = std::get_if<ServerHello>(&m)) {
                // The prologue needs sid_c, so the handshake state starts here.
                if (s.mode == State::Mode::resume)
                    s.noise.emplace(s.identity, s.peerStaticKey, link::resumePrologue(hello->sidC));
                return s.onHello(*hello);
            }
            break;
        case State::Stage::awaitingPairReply:
            if (const auto* reply = std::get_if<PairReply>(&m)) return s.onPairReply(*reply);
            break;
        case State::Stage::awaitingResumeReply:
            if (const auto* reply = std::get_if<ResumeReply>(&m)) return s.onResumeReply(*reply);
            break;
        case State::Stage::established:
            if (const auto* data = std::get_if<DataMessage>(&m)) return s.onData(*data);
            break;
        case State::Stage::failed:
            break;
    }
    return s.fail(FailureReason::malformed);
}

std::optional<QByteArray> PhoneChannel::sealText(const QString& json) {
    if (m_state->stage != State::Stage::established) return std::nullopt;
    return m_state->transport->seal(ContentType::json, json.toUtf8());
}

bool PhoneChannel::isEstablished() const {
    return m_state->stage == State::Stage::established;
}
bool PhoneChannel::hasFailed() const {
    return m_state->stage == State::Stage::failed;
}
QByteArray PhoneChannel::peerStaticKey() const {
    return isEstablished() ? m_state->peerStaticKey : QByteArray();
}

}  // namespace corvanta::net::secure
