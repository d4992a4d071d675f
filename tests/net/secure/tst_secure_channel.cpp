// Both ends of the secure link in memory: pairing by code, resume, and what each end does with
// messages that are wrong, replayed or out of turn.
#include <QTest>

#include "net/secure/computer_channel.h"
#include "net/secure/phone_channel.h"
#include "support/test_registry.h"

using namespace corvanta::net::secure;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(corvanta::net::secure::FailureReason)

namespace {

// What a computer's owner knows: the code on screen (or why there is none) and the paired phones.
struct Owner {
    std::variant<QString, Refusal> code = u"123456"_s;
    QList<QByteArray> pairedPhones;
    int codeRequests = 0;

    ComputerChannel channel(const IdentityKey& identity) {
        return ComputerChannel(
            identity,
            [this] {
                ++codeRequests;
                return code;
            },
            [this](const QByteArray& key) { return pairedPhones.contains(key); });
    }
};

struct Side {
    QList<ChannelEvent> events;
    std::optional<Failure> failure;
    QList<AppMessage> messages;
    QList<QByteArray> received;  // every message fed to this side, in order

    QList<QByteArray> take(const ChannelStep& step) {
        events += step.events;
        if (step.message) messages.append(*step.message);
        if (step.failure && !failure) failure = step.failure;
        return step.outgoing;
    }
};

struct Exchange {
    Side phone;
    Side computer;
};

// Runs a connection from the computer's hello until nothing more is sent or one side closes; a
// closing side's last messages (a HandshakeError) still arrive.
Exchange run(PhoneChannel& phone, ComputerChannel& computer) {
    Exchange ex;
    QList<QByteArray> toPhone{computer.hello()};
    QList<QByteArray> toComputer;
    while (!toPhone.isEmpty() || !toComputer.isEmpty()) {
        for (const QByteArray& m : std::exchange(toPhone, {})) {
            ex.phone.received.append(m);
            toComputer += ex.phone.take(phone.receive(m));
            if (ex.phone.failure) return ex;
        }
        for (const QByteArray& m : std::exchange(toComputer, {})) {
            ex.computer.received.append(m);
            toPhone += ex.computer.take(computer.receive(m));
            if (ex.computer.failure) {
                for (const QByteArray& last : toPhone) ex.phone.take(phone.receive(last));
                return ex;
            }
        }
    }
    return ex;
}

QByteArray flipBit(QByteArray bytes, qsizetype at, int bit) {
    bytes[at] = char(bytes[at] ^ (1 << bit));
    return bytes;
}

// Both ends after a completed resume, for the transport tests.
struct Established {
    IdentityKey phoneKey = IdentityKey::generate();
    IdentityKey computerKey = IdentityKey::generate();
    Owner owner{.pairedPhones = {phoneKey.publicKey()}};
    PhoneChannel phone = PhoneChannel::resume(phoneKey, computerKey.publicKey());
    ComputerChannel computer = owner.channel(computerKey);

    Established() {
        run(phone, computer);
        QVERIFY(phone.isEstablished() && computer.isEstablished());
    }
};

}  // namespace

class TestSecureChannel : public QObject {
    Q_OBJECT

private slots:
    void pairsByCodeThenCarriesMessagesBothWays() {
        const IdentityKey phoneKey = IdentityKey::generate();
        const IdentityKey computerKey = IdentityKey::generate();
        Owner owner;
        ComputerChannel computer = owner.channel(computerKey);
        PhoneChannel phone = PhoneChannel::pairWithCode(phoneKey, u"123456"_s, computerKey.fingerprint());
        QVERIFY(!phone.sealText(u"{}"_s));  // nothing goes out before the handshake

        const Exchange ex = run(phone, computer);
        QVERIFY(!ex.phone.failure && !ex.computer.failure);
        QCOMPARE(ex.phone.events, QList<ChannelEvent>{Paired{computerKey.publicKey()}});
        QCOMPARE(ex.computer.events, (QList<ChannelEvent>{GuessConsumed{}, Paired{phoneKey.publicKey()}}));
        QCOMPARE(owner.codeRequests, 1);
        QCOMPARE(phone.peerStaticKey(), computerKey.publicKey());
        QCOMPARE(computer.peerStaticKey(), phoneKey.publicKey());

        // Interleaved, each direction counting on its own.
        const QString ping = u"{\"type\":\"ping\",\"note\":\"é ✓\"}"_s;
        QCOMPARE(computer.receive(*phone.sealText(ping)).message, AppMessage(TextMessage{ping}));
        const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(3000, 'x');
        QCOMPARE(phone.receive(*computer.sealFrame(jpeg)).message, AppMessage(ScreenFrame{jpeg}));
        QCOMPARE(phone.receive(*computer.sealText(u"{\"type\":\"pong\"}"_s)).message,
                 AppMessage(TextMessage{u"{\"type\":\"pong\"}"_s}));
        QCOMPARE(computer.receive(*phone.sealText(u"{}"_s)).message, AppMessage(TextMessage{u"{}"_s}));
    }

    void resumesThenCarriesMessagesBothWays() {
        Established link;
        QCOMPARE(link.phone.peerStaticKey(), link.computerKey.publicKey());
        QCOMPARE(link.computer.peerStaticKey(), link.phoneKey.publicKey());
        QCOMPARE(link.owner.codeRequests, 0);
        for (int i = 0; i < 3; ++i) {
            const QString text = u"{\"n\":%1}"_s.arg(i);
            QCOMPARE(link.computer.receive(*link.phone.sealText(text)).message,
                     AppMessage(TextMessage{text}));
            QCOMPARE(link.phone.receive(*link.computer.sealText(text)).message,
                     AppMessage(TextMessage{text}));
        }
    }

    void resumeReportsBothStaticKeys() {
        const IdentityKey phoneKey = IdentityKey::generate();
        const IdentityKey computerKey = IdentityKey::generate();
        Owner owner{.pairedPhones = {phoneKey.publicKey()}};
        ComputerChannel computer = owner.channel(computerKey);
        PhoneChannel phone = PhoneChannel::resume(phoneKey, computerKey.publicKey());
        const Exchange ex = run(phone, computer);
        QCOMPARE(ex.phone.events, QList<ChannelEvent>{Resumed{computerKey.publicKey()}});
        QCOMPARE(ex.computer.events, QList<ChannelEvent>{Resumed{phoneKey.publicKey()}});
    }

    // A wrong code costs the computer exactly one guess and pairs nothing; the phone knows why.
    void wrongCodeCostsOneGuess_data() {
        QTest::addColumn<QString>("phoneCode");
        QTest::addColumn<int>("guesses");
        QTest::newRow("one digit off") << u"123457"_s << 1;
        QTest::newRow("all different") << u"000000"_s << 1;
        // Not a code at all: the phone does not spend a guess on it.
        QTest::newRow("five digits") << u"12345"_s << 0;
        QTest::newRow("letters") << u"12345a"_s << 0;
    }
    void wrongCodeCostsOneGuess() {
        QFETCH(QString, phoneCode);
        QFETCH(int, guesses);
        Owner owner;
        ComputerChannel computer = owner.channel(IdentityKey::generate());
        PhoneChannel phone = PhoneChannel::pairWithCode(IdentityKey::generate(), phoneCode);
        const Exchange ex = run(phone, computer);
        QCOMPARE(ex.phone.failure.value_or(Failure{}).reason, FailureReason::wrongCode);
        QVERIFY(ex.phone.events.isEmpty());
        QCOMPARE(ex.computer.events, QList<ChannelEvent>(guesses, GuessConsumed{}));
        QVERIFY(!computer.isEstablished() && !phone.isEstablished());
        // The phone closed without sending its PairFinish.
        QCOMPARE(ex.computer.received.size(), guesses);
    }

    void ownerRefusesPairing_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no code") << int(HandshakeErrorCode::noActiveCode)
                                 << u"Show the code on the computer first."_s;
        QTest::newRow("too many attempts")
            << int(HandshakeErrorCode::tooManyAttempts) << u"Too many attempts. Try again in 30 s."_s;
    }
    void ownerRefusesPairing() {
        QFETCH(int, code);
        QFETCH(QString, text);
        Owner owner{.code = Refusal{HandshakeErrorCode(code), text}};
        ComputerChannel computer = owner.channel(IdentityKey::generate());
        PhoneChannel phone = PhoneChannel::pairWithCode(IdentityKey::generate(), u"123456"_s);
        const Exchange ex = run(phone, computer);
        QCOMPARE(ex.computer.failure.value_or(Failure{}).reason, FailureReason::pairingUnavailable);
        QVERIFY(ex.computer.events.isEmpty());
        QCOMPARE(ex.phone.failure, (Failure{FailureReason::refused, HandshakeErrorCode(code), text}));
    }

    // With a fingerprint from the QR link, the phone pairs only with that computer, however right
    // the code is.
    void pinnedFingerprintDecides_data() {
        QTest::addColumn<bool>("sameKey");
        QTest::newRow("the computer's own") << true;
        QTest::newRow("another computer's") << false;
    }
    void pinnedFingerprintDecides() {
        QFETCH(bool, sameKey);
        const IdentityKey computerKey = IdentityKey::generate();
        Owner owner;
        ComputerChannel computer = owner.channel(computerKey);
        const QString pinned = sameKey ? computerKey.fingerprint() : IdentityKey::generate().fingerprint();
        PhoneChannel phone = PhoneChannel::pairWithCode(IdentityKey::generate(), u"123456"_s, pinned);
        const Exchange ex = run(phone, computer);
        QCOMPARE(phone.isEstablished(), sameKey);
        QCOMPARE(computer.isEstablished(), sameKey);
        if (!sameKey) {
            QCOMPARE(ex.phone.failure.value_or(Failure{}).reason, FailureReason::fingerprintMismatch);
            QVERIFY(ex.phone.events.isEmpty());
            QCOMPARE(ex.computer.events, QList<ChannelEvent>{GuessConsumed{}});
        }
    }

    // A computer with another static key than the one pinned cannot read the phone's resume, even
    // when it would accept any phone, and the phone does not take its reply.
    void resumeWithAnotherComputerFails() {
        const IdentityKey phoneKey = IdentityKey::generate();
        const IdentityKey pinnedComputer = IdentityKey::generate();
        const IdentityKey impostorKey = IdentityKey::generate();
        ComputerChannel impostor(
            impostorKey, [] { return QString(); }, [](const QByteArray&) { return true; });
        PhoneChannel phone = PhoneChannel::resume(phoneKey, pinnedComputer.publicKey());
        const Exchange ex = run(phone, impostor);
        QCOMPARE(ex.computer.failure.value_or(Failure{}).reason, FailureReason::resumeFailed);
        QVERIFY(ex.computer.events.isEmpty());
        QVERIFY(impostor.peerStaticKey().isEmpty());
        QCOMPARE(ex.phone.failure.value_or(Failure{}).code, HandshakeErrorCode::notPaired);

        // Nor does a reply the impostor makes up open at the phone.
        PhoneChannel again = PhoneChannel::resume(phoneKey, pinnedComputer.publicKey());
        ComputerChannel impostor2(
            impostorKey, [] { return QString(); }, [](const QByteArray&) { return true; });
        QCOMPARE(again.receive(impostor2.hello()).outgoing.size(), 1);
        const QByteArray madeUp = QByteArray(1, char(MessageKind::resumeReply)) + QByteArray(48, '\x33');
        QCOMPARE(again.receive(madeUp).failure.value_or(Failure{}).reason, FailureReason::resumeFailed);
        QVERIFY(!again.isEstablished());
    }

    void unknownPhoneIsToldItIsNotPaired() {
        Owner owner;  // knows no phone
        ComputerChannel computer = owner.channel(IdentityKey::generate());
        PhoneChannel phone =
            PhoneChannel::resume(IdentityKey::generate(), IdentityKey::generate().publicKey());
        // The phone pinned another key: the computer cannot tell who it is, and says so in the clear.
        const Exchange ex = run(phone, computer);
        QCOMPARE(ex.phone.failure, (Failure{FailureReason::refused, HandshakeErrorCode::notPaired,
                                            ComputerChannel::notPairedText()}));

        // The right computer, but the phone's key is not paired: the refusal comes sealed, after a
        // reply only that computer could make, and nothing the phone sends is taken any more.
        const IdentityKey phoneKey = IdentityKey::generate();
        const IdentityKey computerKey = IdentityKey::generate();
        ComputerChannel computer2 = owner.channel(computerKey);
        PhoneChannel phone2 = PhoneChannel::resume(phoneKey, computerKey.publicKey());
        const Exchange ex2 = run(phone2, computer2);
        QCOMPARE(ex2.computer.failure.value_or(Failure{}).reason, FailureReason::unknownPhone);
        QVERIFY(ex2.computer.events.isEmpty());
        QVERIFY(!ex2.phone.failure);
        QCOMPARE(ex2.phone.events, QList<ChannelEvent>{Resumed{computerKey.publicKey()}});
        QCOMPARE(ex2.phone.messages, QList<AppMessage>{TextMessage{ComputerChannel::notPairedMessage()}});
        QVERIFY(!computer2.isEstablished());
        QVERIFY(!computer2.sealText(u"{}"_s));
        QVERIFY(computer2.receive(*phone2.sealText(u"{\"type\":\"ping\"}"_s)).failure);
    }

    // A handshake recorded on one connection gets nowhere on the next, which has a new sid_c.
    void replayedHandshakeFails() {
        const IdentityKey phoneKey = IdentityKey::generate();
        const IdentityKey computerKey = IdentityKey::generate();
        Owner owner{.pairedPhones = {phoneKey.publicKey()}};

        ComputerChannel first = owner.channel(computerKey);
        PhoneChannel phone = PhoneChannel::resume(phoneKey, computerKey.publicKey());
        const Exchange recorded = run(phone, first);
        QVERIFY(first.isEstablished());
        ComputerChannel second = owner.channel(computerKey);
        const ChannelStep replayed = second.receive(recorded.computer.received.at(0));
        QCOMPARE(replayed.failure.value_or(Failure{}).reason, FailureReason::resumeFailed);
        QVERIFY(replayed.events.isEmpty());

        ComputerChannel pairing = owner.channel(computerKey);
        PhoneChannel pairingPhone = PhoneChannel::pairWithCode(phoneKey, u"123456"_s);
        const Exchange paired = run(pairingPhone, pairing);
        QVERIFY(pairing.isEstablished());
        const QByteArray pairStart = paired.computer.received.at(0);
        const QByteArray pairFinish = paired.computer.received.at(1);
        ComputerChannel target = owner.channel(computerKey);
        const ChannelStep answered = target.receive(pairStart);
        QCOMPARE(answered.events, QList<ChannelEvent>{GuessConsumed{}});
        const ChannelStep finished = target.receive(pairFinish);
        QCOMPARE(finished.failure.value_or(Failure{}).reason, FailureReason::wrongCode);
        QVERIFY(finished.events.isEmpty());
        QVERIFY(!target.isEstablished());
    }

    // Every bit of a data message is covered: a change anywhere ends the connection with nothing
    // delivered.
    void anyFlippedBitIsFatal() {
        for (const bool fromPhone : {true, false}) {
            Established probe;
            const QByteArray sealed =
                fromPhone ? *probe.phone.sealText(u"{\"a\":1}"_s) : *probe.computer.sealText(u"{\"a\":1}"_s);
            for (qsizetype at = 0; at < sealed.size(); ++at) {
                for (const int bit : {0, 7}) {
                    Established link;
                    const QByteArray altered = flipBit(fromPhone ? *link.phone.sealText(u"{\"a\":1}"_s)
                                                                 : *link.computer.sealText(u"{\"a\":1}"_s),
                                                       at, bit);
                    const ChannelStep step =
                        fromPhone ? link.computer.receive(altered) : link.phone.receive(altered);
                    QVERIFY2(step.failure && !step.message,
                             qPrintable(u"byte %1 bit %2 from %3"_s.arg(at).arg(bit).arg(
                                 fromPhone ? u"phone"_s : u"computer"_s)));
                    QVERIFY(fromPhone ? link.computer.hasFailed() : link.phone.hasFailed());
                }
            }
        }
    }

    void framesOutOfOrderAreFatal_data() {
        QTest::addColumn<QList<int>>("delivered");  // indexes of the sealed messages, in arrival order
        QTest::addColumn<int>("goodBeforeFailure");
        QTest::newRow("replayed") << QList<int>{0, 0} << 1;
        QTest::newRow("replayed later") << QList<int>{0, 1, 0} << 2;
        QTest::newRow("swapped") << QList<int>{1, 0} << 0;
        QTest::newRow("one dropped") << QList<int>{0, 2} << 1;
    }
    void framesOutOfOrderAreFatal() {
        QFETCH(QList<int>, delivered);
        QFETCH(int, goodBeforeFailure);
        Established link;
        QList<QByteArray> sealed;
        for (int i = 0; i < 3; ++i)
            sealed.append(*link.computer.sealFrame(QByteArray(10 + i, char('a' + i))));
        int good = 0;
        std::optional<Failure> failure;
        for (const int index : delivered) {
            const ChannelStep step = link.phone.receive(sealed.at(index));
            if (step.failure) {
                QVERIFY(!step.message);
                failure = step.failure;
                break;
            }
            QCOMPARE(step.message, AppMessage(ScreenFrame{QByteArray(10 + index, char('a' + index))}));
            ++good;
        }
        QCOMPARE(good, goodBeforeFailure);
        QCOMPARE(failure.value_or(Failure{}).reason, FailureReason::frameRejected);
        // Once failed, the genuine next message is refused too.
        QVERIFY(link.phone.receive(sealed.at(good)).failure);
    }

    void truncatedFrameIsFatal() {
        Established link;
        const QByteArray sealed = *link.phone.sealText(u"{\"type\":\"hello\"}"_s);
        const ChannelStep step = link.computer.receive(sealed.first(sealed.size() - 1));
        QCOMPARE(step.failure.value_or(Failure{}).reason, FailureReason::frameRejected);
        QVERIFY(!step.message);
    }

    // Before the handshake is done the computer answers nonsense with a HandshakeError and closes.
    void computerRefusesMessagesOutOfTurn_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<FailureReason>("reason");
        QTest::addColumn<int>("told");
        QTest::newRow("empty") << QByteArray() << FailureReason::malformed
                               << int(HandshakeErrorCode::malformed);
        QTest::newRow("unknown kind") << QByteArray::fromHex("2001") << FailureReason::versionNotSupported
                                      << int(HandshakeErrorCode::versionNotSupported);
        QTest::newRow("data first") << QByteArray(QByteArray(1, char(MessageKind::data)) +
                                                  QByteArray(40, '\x01'))
                                    << FailureReason::malformed << int(HandshakeErrorCode::malformed);
        QTest::newRow("PairFinish first")
            << QByteArray(QByteArray(1, char(MessageKind::pairFinish)) + QByteArray(16, '\x01'))
            << FailureReason::malformed << int(HandshakeErrorCode::malformed);
        QTest::newRow("PairStart cut short")
            << QByteArray(QByteArray(1, char(MessageKind::pairStart)) + QByteArray(79, '\x01'))
            << FailureReason::malformed << int(HandshakeErrorCode::malformed);
        // The neutral element as Ya: refused before the code is used, so no guess is spent.
        QTest::newRow("neutral share")
            << QByteArray(QByteArray(1, char(MessageKind::pairStart)) + QByteArray(16, '\x01') +
                          QByteArray(32, '\0') + IdentityKey::generate().publicKey())
            << FailureReason::malformed << int(HandshakeErrorCode::malformed);
        QTest::newRow("low-order phone key")
            << QByteArray(
                   QByteArray(1, char(MessageKind::pairStart)) + QByteArray(16, '\x01') +
                   QByteArray::fromHex("e2f2ae0a6abc4e71a884a961c500515f58e30b6aa582dd8db6a65945e08d2d76") +
                   QByteArray(32, '\0'))
            << FailureReason::malformed << int(HandshakeErrorCode::malformed);
    }
    void computerRefusesMessagesOutOfTurn() {
        QFETCH(QByteArray, message);
        QFETCH(FailureReason, reason);
        QFETCH(int, told);
        Owner owner;
        ComputerChannel computer = owner.channel(IdentityKey::generate());
        const ChannelStep step = computer.receive(message);
        QCOMPARE(step.failure.value_or(Failure{}).reason, reason);
        QVERIFY(step.events.isEmpty());
        QCOMPARE(step.outgoing.size(), 1);
        const SecureReading reading = readSecureMessage(step.outgoing.at(0));
        QVERIFY(reading.message && std::holds_alternative<HandshakeError>(*reading.message));
        QCOMPARE(int(std::get<HandshakeError>(*reading.message).code), told);
        // Closed: nothing more is answered.
        QVERIFY(computer.receive(message).outgoing.isEmpty());
    }

    void phoneRefusesAnotherVersion() {
        PhoneChannel phone = PhoneChannel::pairWithCode(IdentityKey::generate(), u"123456"_s);
        const ChannelStep step =
            phone.receive(QByteArray(QByteArray::fromHex("0102") + QByteArray(16, '\x05')));
        QCOMPARE(step.failure.value_or(Failure{}).reason, FailureReason::versionNotSupported);
        QVERIFY(step.outgoing.isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSecureChannel)
#include "tst_secure_channel.moc"
