#include "net/secure/computer_channel.h"

#include <sodium.h>

#include <utility>

#include "net/secure/cpace.h"
#include "net/secure/link_protocol.h"
#include "net/secure/noise_ik.h"
#include "net/secure/secure_transport.h"

namespace corvanta::net::secure {

using namespace Qt::StringLiterals;

struct ComputerChannel::State {
    enum class Stage { awaitingPhone, awaitingPairFinish, established, failed };

    State(const IdentityKey& identity, PairingCodeLookup pairingCode, PairedPhoneLookup isPairedPhone,
          RandomSource random)
        : identity(identity),
          pairingCode(std::move(pairingCode)),
          isPairedPhone(std::move(isPairedPhone)),
          random(std::move(random)),
          sidC(randomBytes(this->random, link::kSessionIdPartBytes)) {}

    IdentityKey identity;
    PairingCodeLookup pairingCode;
    PairedPhoneLookup isPairedPhone;
    RandomSource random;
    QByteArray sidC;
    Stage stage = Stage::awaitingPhone;

    // Between PairReply and PairFinish: the phone's key and the states the confirmation opens with.
    QByteArray pendingPhoneKey;
    std::optional<CipherState> pendingSend;
    std::optional<CipherState> pendingReceive;

    QByteArray peerStaticKey;
    std::optional<SecureTransport> transport;
    std::optional<Failure> failure;

    ChannelStep fail(FailureReason reason, std::optional<Refusal> tellPhone = std::nullopt) {
        stage = Stage::failed;
        pendingSend.reset();
        pendingReceive.reset();
        transport.reset();
        failure = Failure{reason, tellPhone ? tellPhone->code : HandshakeErrorCode::malformed,
                          tellPhone ? tellPhone->text : QString()};
        ChannelStep step{.failure = failure};
        if (tellPhone)
            step.outgoing.append(writeSecureMessage(HandshakeError{tellPhone->code, tellPhone->text}));
        return step;
    }
    ChannelStep failMalformed() {
        return fail(FailureReason::malformed, Refusal{HandshakeErrorCode::malformed,
                                                      u"The computer could not read the phone's message."_s});
    }

    ChannelStep onPairStart(const PairStart& start);
    ChannelStep onPairFinish(const PairFinish& finish);
    ChannelStep onResumeStart(const ResumeStart& start);
    ChannelStep onData(const DataMessage& data);
};

ChannelStep ComputerChannel::State::onPairStart(const PairStart& start) {
    std::variant<QString, Refusal> answer =
        pairingCode ? pairingCode() : std::variant<QString, Refusal>(Refusal{});
    if (auto* refusal = std::get_if<Refusal>(&answer))
        return fail(FailureReason::pairingUnavailable, *refusal);
    QByteArray code = std::get<QString>(answer).toUtf8();
    if (!link::isPairingCode(code)) {
        wipe(code);
        return fail(FailureReason::pairingUnavailable, Refusal{});
    }
    // Neither a low-order static key nor an invalid share can lead anywhere: refused before the code
    // is used, so they cost no guess.
    if (!identity.dh(start.staticKey)) return failMalformed();
    const QByteArray sid = link::sessionId(sidC, start.sidP);
    const QByteArray generator = cpace::calculateGenerator(code, link::channelIdentifier(), sid);
    wipe(code);
    QByteArray scalar = cpace::sampleScalar(random);
    const std::optional<QByteArray> share = cpace::scalarMult(scalar, generator);
    std::optional<QByteArray> k = cpace::scalarMultVfy(scalar, start.share);
    wipe(scalar);
    if (!share || !k) return failMalformed();
    QByteArray isk = cpace::isk(sid, *k, start.share, start.staticKey, *share, identity.publicKey());
    wipe(*k);
    link::PairingKeys keys = link::pairingKeys(isk, sid);
    wipe(isk);
    pendingSend.emplace(keys.computerToPhone);
    pendingReceive.emplace(keys.phoneToComputer);
    wipe(keys.phoneToComputer);
    wipe(keys.computerToPhone);
    const std::optional<QByteArray> confirmation =
        pendingSend->encrypt(QByteArray(1, char(MessageKind::pairReply)), {});
    if (!confirmation) return failMalformed();
    pendingPhoneKey = start.staticKey;
    stage = Stage::awaitingPairFinish;
    return ChannelStep{
        .outgoing = {writeSecureMessage(PairReply{*share, identity.publicKey(), *confirmation})},
        .events = {GuessConsumed{}}};
}

ChannelStep ComputerChannel::State::onPairFinish(const PairFinish& finish) {
    if (!pendingReceive->decrypt(QByteArray(1, char(MessageKind::pairFinish)), finish.confirmation))
        return fail(FailureReason::wrongCode);
    transport.emplace(std::move(*pendingSend), std::move(*pendingReceive));
    pendingSend.reset();
    pendingReceive.reset();
    peerStaticKey = std::exchange(pendingPhoneKey, {});
    stage = Stage::established;
    return ChannelStep{.events = {Paired{peerStaticKey}}};
}

ChannelStep ComputerChannel::State::onResumeStart(const ResumeStart& start) {
    const Refusal notPaired{HandshakeErrorCode::notPaired, notPairedText()};
    NoiseIkResponder noise(identity, link::resumePrologue(sidC));
    // A message for another key of this computer, or recorded on another connection, does not open.
    const std::optional<NoiseIkResponder::FirstMessage> first = noise.readMessage1(start.handshake);
    if (!first) return fail(FailureReason::resumeFailed, notPaired);
    const bool paired = isPairedPhone && isPairedPhone(first->initiatorStaticKey);
    const std::optional<QByteArray> reply = noise.writeMessage2({}, random);
    if (!reply) return fail(FailureReason::resumeFailed, notPaired);
    CipherPair states = noise.split();
    transport.emplace(std::move(states.send), std::move(states.receive));
    if (!paired) {
        // The refusal goes out sealed, after a reply only this computer could make: a HandshakeError
        // could come from anyone, and a phone must not give up its pairing on anyone's word.
        const std::optional<QByteArray> refusal =
            transport->seal(ContentType::json, notPairedMessage().toUtf8());
        ChannelStep step = fail(FailureReason::unknownPhone);
        step.outgoing = {writeSecureMessage(ResumeReply{*reply})};
        if (refusal) step.outgoing.append(*refusal);
        return step;
    }
    peerStaticKey = first->initiatorStaticKey;
    stage = Stage::established;
    return ChannelStep{.outgoing = {writeSecureMessage(ResumeReply{*reply})},
                       .events = {Resumed{peerStaticKey}}};
}

ChannelStep ComputerChannel::State::onData(const DataMessage& data) {
    auto opened = transport->open(data);
    if (const auto* reason = std::get_if<FailureReason>(&opened)) return fail(*reason);
    // Screen frames only ever go to the phone.
    if (std::holds_alternative<ScreenFrame>(std::get<AppMessage>(opened)))
        return fail(FailureReason::malformed);
    return ChannelStep{.message = std::get<AppMessage>(std::move(opened))};
}

ComputerChannel::ComputerChannel(const IdentityKey& identity, PairingCodeLookup pairingCode,
                                 PairedPhoneLookup isPairedPhone, RandomSource random)
    : m_state(std::make_unique<State>(identity, std::move(pairingCode), std::move(isPairedPhone),
                                      std::move(random))) {}
ComputerChannel::ComputerChannel(ComputerChannel&&) noexcept = default;
ComputerChannel& ComputerChannel::operator=(ComputerChannel&&) noexcept = default;
ComputerChannel::~ComputerChannel() = default;

QByteArray ComputerChannel::hello() const {
    return writeSecureMessage(ServerHello{link::kVersion, m_state->sidC});
}

QString ComputerChannel::notPairedText() {
    return u"This phone is no longer paired. Pair again with a new code."_s;
}

QString ComputerChannel::notPairedMessage() {
    return uR"({"type":"pairResult","ok":false,"error":")"_s + notPairedText() + uR"("})"_s;
}

ChannelStep ComputerChannel::receive(QByteArrayView message) {
    State& s = *m_state;
    if (s.stage == State::Stage::failed) return ChannelStep{.failure = s.failure};
    const SecureReading reading = readSecureMessage(message);
    if (!reading.message) {
        // Once encrypted, nothing more is said in the clear.
        if (s.stage == State::Stage::established) return s.fail(FailureReason::malformed);
        if (reading.fault == ReadFault::unknownKind)
            return s.fail(
                FailureReason::versionNotSupported,
                Refusal{
                    HandshakeErrorCode::versionNotSupported,
                    u"This computer speaks another version of the secure link. Update Corvanta on both."_s});
        return s.failMalformed();
    }
    const SecureMessage& m = *reading.message;
    switch (s.stage) {
        case State::Stage::awaitingPhone:
            if (const auto* start = std::get_if<PairStart>(&m)) return s.onPairStart(*start);
            if (const auto* start = std::get_if<ResumeStart>(&m)) return s.onResumeStart(*start);
            return s.failMalformed();
        case State::Stage::awaitingPairFinish:
            if (const auto* finish = std::get_if<PairFinish>(&m)) return s.onPairFinish(*finish);
            return s.failMalformed();
        case State::Stage::established:
            if (const auto* data = std::get_if<DataMessage>(&m)) return s.onData(*data);
            return s.fail(FailureReason::malformed);
        case State::Stage::failed:
            break;
    }
    return ChannelStep{.failure = s.failure};
}

std::optional<QByteArray> ComputerChannel::sealText(const QString& json) {
    if (m_state->stage != State::Stage::established) return std::nullopt;
    return m_state->transport->seal(ContentType::json, json.toUtf8());
}

std::optional<QByteArray> ComputerChannel::sealFrame(QByteArrayView jpeg) {
    if (m_state->stage != State::Stage::established) return std::nullopt;
    return m_state->transport->seal(ContentType::screenFrame, jpeg);
}

bool ComputerChannel::isEstablished() const {
    return m_state->stage == State::Stage::established;
}
bool ComputerChannel::hasFailed() const {
    return m_state->stage == State::Stage::failed;
}
QByteArray ComputerChannel::peerStaticKey() const {
    return isEstablished() ? m_state->peerStaticKey : QByteArray();
}

}  // namespace corvanta::net::secure
