// The secure link between the real phone link and the real computer side over loopback: what the
// network sees, replays and tampering, what a guess at the code costs, and the plain protocol while
// the computer accepts only encrypted phones.
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include "core/stored_document.h"
#include "net/link_identity.h"
#include "net/msg.h"
#include "net/secure/phone_channel.h"
#include "net/secure/secure_frames.h"
#include "support/mac_host_fixture.h"
#include "support/phone_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<std::optional<MacServer::RunOutcome>> answerRun(QJsonObject tile, MacServer::RunWaiting) {
    co_return MacServer::RunOutcome{u"Ran "_s + tile.value("label"_L1).toString(), u"success"_s,
                                    tile.value("id"_L1).toString()};
}

// The payloads of the WebSocket frames in one direction of a recorded connection, unmasked: what a
// peer on the network reads, once the (public) masking of the phone's frames is undone.
QList<QByteArray> frames(const QByteArray& stream) {
    qsizetype at = stream.indexOf("\r\n\r\n");
    if (at < 0) return {};
    at += 4;
    QList<QByteArray> payloads;
    while (at + 2 <= stream.size()) {
        const bool masked = quint8(stream[at + 1]) & 0x80;
        quint64 length = quint8(stream[at + 1]) & 0x7f;
        at += 2;
        const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
        if (extra) {
            length = 0;
            for (int i = 0; i < extra && at < stream.size(); ++i)
                length = (length << 8) | quint8(stream[at++]);
        }
        QByteArray mask;
        if (masked) {
            mask = stream.mid(at, 4);
            at += 4;
        }
        QByteArray payload = stream.mid(at, qsizetype(length));
        at += qsizetype(length);
        for (qsizetype i = 0; masked && i < payload.size(); ++i) payload[i] = char(payload[i] ^ mask[i % 4]);
        payloads.append(payload);
    }
    return payloads;
}
QByteArray framePayloads(const QByteArray& stream) {
    return frames(stream).join();
}

// A TCP relay on 127.0.0.1 in front of the computer's port: records every byte of every connection
// both ways, and can alter one byte on its way.
class Relay : public QObject {
public:
    struct Connection {
        QByteArray fromPhone;
        QByteArray fromComputer;
    };

    explicit Relay(quint16 target) : m_target(target) {
        if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("relay could not listen");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* phone = m_server.nextPendingConnection()) accept(phone);
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<Connection> connections;
    // Flips a bit of the last byte of the next chunk going that way (the end of a sealed message).
    bool corruptNextFromPhone = false;
    bool corruptNextFromComputer = false;

    QByteArray everything() const {
        QByteArray all;
        for (const Connection& c : connections) {
            all += c.fromPhone + c.fromComputer + framePayloads(c.fromPhone) + framePayloads(c.fromComputer);
        }
        return all;
    }

private:
    void accept(QTcpSocket* phone) {
        const qsizetype index = connections.size();
        connections.append(Connection{});
        auto* computer = new QTcpSocket(phone);
        computer->connectToHost(QHostAddress::LocalHost, m_target);
        const auto pass = [this, index](QTcpSocket* from, QTcpSocket* to, bool fromPhone) {
            QByteArray bytes = from->readAll();
            if (bytes.isEmpty()) return;
            (fromPhone ? connections[index].fromPhone : connections[index].fromComputer) += bytes;
            bool& corrupt = fromPhone ? corruptNextFromPhone : corruptNextFromComputer;
            if (std::exchange(corrupt, false)) bytes[bytes.size() - 1] = char(bytes.back() ^ 0x01);
            to->write(bytes);
        };
        connect(phone, &QTcpSocket::readyRead, computer, [phone, computer, pass] {
            if (computer->state() == QAbstractSocket::ConnectedState) pass(phone, computer, true);
        });
        connect(computer, &QTcpSocket::connected, phone,
                [phone, computer, pass] { pass(phone, computer, true); });
        connect(computer, &QTcpSocket::readyRead, phone,
                [phone, computer, pass] { pass(computer, phone, false); });
        connect(phone, &QTcpSocket::disconnected, computer, [computer] { computer->disconnectFromHost(); });
        connect(computer, &QTcpSocket::disconnected, phone, [phone] { phone->disconnectFromHost(); });
        connect(phone, &QTcpSocket::disconnected, phone, &QObject::deleteLater);
    }

    QTcpServer m_server;
    quint16 m_target;
};

// A screen frame as the capture makes them: the JPEG start and JFIF markers, then picture bytes.
const QByteArray kPictureStart = QByteArray::fromHex("ffd8ffe000104a46494600");
const QByteArray kPictureBody = QByteArray("pixels of a private document on the screen").repeated(40);
const QByteArray kPicture = kPictureStart + kPictureBody + QByteArray::fromHex("ffd9");

PhoneLink::Options quickPhone() {
    using namespace std::chrono_literals;
    PhoneLink::Options options = PhoneStoreFixture::quickOptions();
    options.limits.run = 3000ms;
    options.reconnect.firstRetry = 30ms;
    options.reconnect.lastRetry = 200ms;
    return options;
}

// The real computer side (plain phones refused) and a phone-role store that reaches it through the relay.
struct Link {
    MacHostFixture computer;
    PhoneStoreFixture phone;
    std::unique_ptr<Relay> relay;
    QStringList typed;

    Link() {
        computer.allowPlain = false;
        computer.hooks.run = answerRun;
        computer.hooks.remoteInput = [this](const RemoteInput& input) { typed << input.text; };
        computer.start();
        relay = std::make_unique<Relay>(computer.port());
        phone.start(quickPhone());
    }
    QString newCode() {
        computer.host->generatePairingCode();
        return computer.store->session().pairingCode->code;
    }
    PairingResult pair(const QString& code) {
        return QCoro::waitFor(phone.link->submitPairing(code, u"127.0.0.1"_s, relay->port()));
    }
    QString phoneIdOnComputer() const { return computer.store->devices().first().id; }
};

// One pairing attempt by code over a connection of its own, driven message by message: how it
// ended, and the connection (open when the handshake succeeded).
struct Attempt {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    std::optional<secure::Failure> failure;
    bool established = false;
};
std::unique_ptr<Attempt> attemptPairing(quint16 port, const QString& code) {
    auto attempt = std::make_unique<Attempt>();
    auto channel = std::make_shared<secure::PhoneChannel>(
        secure::PhoneChannel::pairWithCode(secure::IdentityKey::generate(), code));
    Attempt* a = attempt.get();
    bool answered = false;
    QObject::connect(a->socket.get(), &QWebSocket::binaryMessageReceived, a->socket.get(),
                     [a, channel, &answered](const QByteArray& message) {
                         const secure::ChannelStep step = channel->receive(message);
                         for (const QByteArray& out : step.outgoing) a->socket->sendBinaryMessage(out);
                         if (step.failure) a->failure = step.failure;
                         if (step.message) answered = true;
                         if (!a->established && channel->isEstablished()) {
                             a->established = true;
                             // Its answer shows the computer has read the phone's confirmation.
                             a->socket->sendBinaryMessage(*channel->sealText(u"{\"type\":\"ping\"}"_s));
                         }
                     });
    a->socket->open(QUrl(u"ws://127.0.0.1:%1/secure"_s.arg(port)));
    if (!QTest::qWaitFor([&] { return answered || a->failure; }, 5000)) qFatal("no pairing answer");
    return attempt;
}

}  // namespace

class TestSecureLinkWiring : public QObject {
    Q_OBJECT

private slots:
    // Everything the phone and the computer say travels sealed: a peer on the network sees none of
    // the code, the decks, the tiles, the typed text, the screen or even which messages went by. The plain link
    // through the same relay shows what such a peer would otherwise read.
    void theNetworkSeesNothingOfTheLink_data() {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("secure link") << true;
        QTest::newRow("plain link, for comparison") << false;
    }
    void theNetworkSeesNothingOfTheLink() {
        QFETCH(bool, encrypted);
        Link link;
        const QString deckId = link.computer.store->decks().first().id;
        link.computer.store->renameDeck(deckId, u"Quarterly Numbers"_s);
        Tile tile = link.computer.store->decks().first().tiles.first();
        tile.label = u"Launch Rocket"_s;
        link.computer.store->updateTile(deckId, tile);
        const QString code = link.newCode();
        const QString text = u"typed on the phone"_s;
        if (encrypted) {
            QVERIFY(link.pair(code).ok);
            QTRY_COMPARE(link.phone.store->decks(), link.computer.store->decks());
            QCOMPARE(QCoro::waitFor(link.phone.link->runTile(tile)).status, u"success"_s);
            link.phone.link->requestRemoteInput(Msg::remoteText(text));
            // A few screen frames to the watching phone.
            QSignalSpy frames(link.phone.link, &PhoneLink::screenFrameReceived);
            link.phone.link->watchScreen(true);
            QTRY_COMPARE(link.computer.host->server()->screenWatcherCount(), 1);
            for (int i = 1; i <= 3; ++i) {
                link.computer.host->server()->sendScreenFrame(kPicture);
                QTRY_COMPARE(frames.size(), i);
            }
            QCOMPARE(frames.last().first().toByteArray(), kPicture);
        } else {
            link.computer.setAllowPlain(true);
            WsPeer peer;
            QVERIFY(peer.open(link.relay->port()));
            peer.send(u"{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"name\":\"Pixel\"}}"_s.arg(code));
            QVERIFY(!peer.waitForType(u"pairResult"_s).isEmpty());
            peer.send(u"{\"type\":\"requestSync\"}"_s);
            QVERIFY(!peer.waitForType(u"deckSync"_s).isEmpty());
            peer.send(Msg::encode(Msg::remoteText(text)));
        }
        QTRY_COMPARE(link.typed, QStringList{text});

        const QByteArray seen = link.relay->everything();
        QVERIFY(seen.size() > 1000);
        QStringList secrets{code, text};
        for (const Deck& deck : link.computer.store->decks()) {
            secrets << deck.name;
            for (const Tile& each : deck.tiles) {
                if (each.label.size() >= 4) secrets << each.label;
            }
        }
        for (const char* type :
             {"\"deckSync\"", "\"pairResult\"", "\"remoteText\"", "\"requestSync\"", "\"type\""})
            secrets << QString::fromLatin1(type);
        if (encrypted) secrets << u"\"run\""_s << u"\"result\""_s << u"\"watchScreen\""_s;
        QStringList visible;
        for (const QString& secret : std::as_const(secrets)) {
            if (seen.contains(secret.toUtf8())) visible << secret;
        }
        if (seen.contains(kPictureStart)) visible << u"the JPEG start markers"_s;
        if (seen.contains(kPictureBody)) visible << u"the picture's bytes"_s;
        if (encrypted) {
            QVERIFY2(visible.isEmpty(), qPrintable(visible.join(u", "_s)));
        } else {
            QVERIFY(visible.contains(code) && visible.contains(text) &&
                    visible.contains(u"\"pairResult\""_s));
        }
    }

    // Frames go only to a phone that watches, and one that falls behind gets the newest frame rather
    // than a queue of old ones. A plain phone asking the same gets nothing on its link.
    void screenFramesGoToWatchersNewestFirst() {
        Link link;
        QVERIFY(link.pair(link.newCode()).ok);
        link.computer.setAllowPlain(true);
        WsPeer plain;
        QVERIFY(plain.open(link.computer.port()));
        link.computer.host->generatePairingCode();
        plain.send(u"{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"name\":\"Plain\"}}"_s.arg(
            link.computer.store->session().pairingCode->code));
        QCOMPARE(plain.waitForType(u"pairResult"_s).value("ok"_L1), QJsonValue(true));
        plain.send(Msg::encode(Msg::watchScreen(true)));
        QVERIFY(plain.roundTrip());
        QSignalSpy plainBinary(&plain.socket(), &QWebSocket::binaryMessageReceived);
        QSignalSpy received(link.phone.link, &PhoneLink::screenFrameReceived);
        MacServer& server = *link.computer.host->server();
        server.sendScreenFrame("not watching yet");
        link.phone.link->watchScreen(true);
        QTRY_COMPARE(server.screenWatcherCount(), 1);

        for (const QByteArray frame : {"first", "second", "third"}) server.sendScreenFrame(frame);
        QTRY_COMPARE(received.size(), 2);
        QTest::qWait(50);
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(0).first().toByteArray(), "first");
        QCOMPARE(received.at(1).first().toByteArray(), "third");

        link.phone.link->watchScreen(false);
        QTRY_COMPARE(server.screenWatcherCount(), 0);
        server.sendScreenFrame("after leaving");
        QTest::qWait(50);
        QCOMPARE(received.size(), 2);
        QCOMPARE(plainBinary.size(), 0);
    }

    // A connection's messages, replayed as they were on a new connection, get nowhere: the computer's
    // new session id makes the handshake unreadable.
    void aReplayedHandshakeFails() {
        Link link;
        QVERIFY(link.pair(link.newCode()).ok);
        link.computer.host->server()->closeDevice(link.phoneIdOnComputer());
        QTRY_COMPARE(link.relay->connections.size(), 2);
        QTRY_COMPARE(link.phone.store->connectionState(), u"connected"_s);
        const QList<QByteArray> recorded = frames(link.relay->connections.last().fromPhone);
        QVERIFY(recorded.size() >= 2);  // the resume and at least the request for the decks
        QCOMPARE(recorded.first().at(0), char(secure::MessageKind::resumeStart));
        QCOMPARE(link.computer.host->server()->pairedCount(), 1);

        QWebSocket replay;
        QList<QByteArray> answers;
        QObject::connect(&replay, &QWebSocket::binaryMessageReceived,
                         [&](const QByteArray& m) { answers << m; });
        replay.open(QUrl(u"ws://127.0.0.1:%1/secure"_s.arg(link.computer.port())));
        QTRY_COMPARE(answers.size(), 1);  // its own ServerHello
        for (const QByteArray& message : recorded) replay.sendBinaryMessage(message);
        QTRY_COMPARE(replay.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.last(),
                 secure::writeSecureMessage(secure::HandshakeError{
                     secure::HandshakeErrorCode::notPaired, secure::ComputerChannel::notPairedText()}));
        QCOMPARE(link.computer.host->server()->pairedCount(), 1);
        QCOMPARE(link.computer.store->devices().size(), 1);
    }

    // One altered byte in a sealed message ends the connection at the end that reads it; nothing of
    // that message is acted on.
    void anAlteredMessageClosesTheConnection_data() {
        QTest::addColumn<bool>("fromPhone");
        QTest::newRow("phone to computer") << true;
        QTest::newRow("computer to phone") << false;
    }
    void anAlteredMessageClosesTheConnection() {
        QFETCH(bool, fromPhone);
        Link link;
        QVERIFY(link.pair(link.newCode()).ok);
        QTRY_COMPARE(link.phone.store->decks(), link.computer.store->decks());
        QTest::qWait(100);  // nothing else on its way
        const int changes = link.phone.states.size();
        if (fromPhone) {
            link.relay->corruptNextFromPhone = true;
            link.phone.link->requestRemoteInput(Msg::remoteText(u"never typed"_s));
        } else {
            link.relay->corruptNextFromComputer = true;
            link.computer.store->renameDeck(link.computer.store->decks().first().id, u"Never shown"_s);
        }
        QTRY_VERIFY(link.phone.states.size() > changes);
        QCOMPARE(link.phone.states.at(changes), u"reconnecting"_s);
        QVERIFY(link.typed.isEmpty());
        // The link itself comes back on a new connection.
        QTRY_COMPARE(link.phone.store->connectionState(), u"connected"_s);
    }

    // A wrong code costs one guess from that address and a right one none, as a wrong plain code
    // does; after five wrong ones that address is refused for this code, with the reason.
    void guessesAtTheCode() {
        MacHostFixture computer;
        computer.allowPlain = false;
        computer.start();
        computer.host->generatePairingCode();
        const QString code = computer.store->session().pairingCode->code;
        const QString wrong = code == u"100000"_s ? u"100001"_s : u"100000"_s;
        // Each attempt on a connection of its own, closed before the next.
        const auto attempt = [&](const QString& tried) {
            std::unique_ptr<Attempt> made = attemptPairing(computer.port(), tried);
            const Attempt result{nullptr, made->failure, made->established};
            made.reset();
            if (!QTest::qWaitFor([&] { return computer.host->server()->connectionCount() == 0; }))
                qFatal("the attempt's connection stayed open");
            return std::pair(result.failure, result.established);
        };
        const secure::Failure wrongCode{secure::FailureReason::wrongCode};
        for (int i = 0; i < 4; ++i) QCOMPARE(attempt(wrong).first, std::optional(wrongCode));
        // Proving the code takes its guess back (the phone then leaves without pairing).
        QVERIFY(attempt(code).second);
        QCOMPARE(attempt(wrong).first, std::optional(wrongCode));
        QCOMPARE(attempt(code).first,
                 std::optional(secure::Failure{secure::FailureReason::refused,
                                               secure::HandshakeErrorCode::tooManyAttempts,
                                               MacHost::kTooManyAttempts}));
        QVERIFY(computer.store->devices().isEmpty());
        QVERIFY(computer.store->session().pairingCode);  // other addresses may still use it
    }

    // Until its handshake is done, a secure connection takes binary handshake messages only.
    void secureConnectionsTakeOnlyHandshakeMessages_data() {
        QTest::addColumn<bool>("text");
        QTest::addColumn<int>("closeCode");
        QTest::newRow("a text message") << true << int(QWebSocketProtocol::CloseCodeDatatypeNotSupported);
        QTest::newRow("over the handshake bound") << false << int(QWebSocketProtocol::CloseCodeTooMuchData);
    }
    void secureConnectionsTakeOnlyHandshakeMessages() {
        QFETCH(bool, text);
        QFETCH(int, closeCode);
        MacHostFixture computer;
        computer.start();
        QWebSocket socket;
        QByteArray hello;
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [&](const QByteArray& m) { hello = m; });
        socket.open(QUrl(u"ws://127.0.0.1:%1/secure"_s.arg(computer.port())));
        QTRY_VERIFY(!hello.isEmpty());
        QCOMPARE(hello.at(0), char(secure::MessageKind::serverHello));
        if (text) {
            socket.sendTextMessage(u"{\"type\":\"ping\"}"_s);
        } else {
            socket.sendBinaryMessage(QByteArray(secure::kMaxHandshakeMessageBytes + 1, '\x02'));
        }
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(int(socket.closeCode()), closeCode);
    }

    // While the computer accepts only encrypted phones, the plain protocol says so instead of pairing,
    // resuming or running, and costs no guess.
    void plainPhonesAreToldToUpdate_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answerType");
        QTest::newRow("pair") << u"{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"name\":\"Pixel\"}}"_s
                              << u"pairResult"_s;
        QTest::newRow("resume") << u"{\"type\":\"resume\",\"deviceId\":\"dev_1\",\"token\":\"t\"}"_s
                                << u"pairResult"_s;
        QTest::newRow("run") << u"{\"type\":\"run\",\"requestId\":\"7\",\"tile\":{\"id\":\"t1\"}}"_s
                             << u"result"_s;
    }
    void plainPhonesAreToldToUpdate() {
        QFETCH(QString, request);
        QFETCH(QString, answerType);
        MacHostFixture computer;
        computer.allowPlain = false;
        computer.start();
        computer.host->generatePairingCode();
        auto peer = computer.connect();
        QVERIFY(peer);
        peer->send(request.contains(u"%1"_s) ? request.arg(computer.store->session().pairingCode->code)
                                             : request);
        const QJsonObject answer = peer->waitForType(answerType);
        if (answerType == u"result"_s) {
            QCOMPARE(answer.value("status"_L1).toString(), u"failed"_s);
            QCOMPARE(answer.value("requestId"_L1).toString(), u"7"_s);
            QCOMPARE(answer.value("message"_L1).toString(), MacServer::kEncryptedOnly);
        } else {
            QCOMPARE(answer.value("ok"_L1), QJsonValue(false));
            QCOMPARE(answer.value("error"_L1).toString(), MacServer::kEncryptedOnly);
        }
        QVERIFY(peer->roundTrip());
        QCOMPARE(computer.host->server()->pairedCount(), 0);
        QVERIFY(computer.store->devices().isEmpty());
        QVERIFY(computer.store->session().pairingCode);
    }

    // Turning the setting off ends the links of the plain phones at once; encrypted phones stay.
    void turningPlainPhonesOffClosesTheirLinks() {
        Link link;
        QVERIFY(link.pair(link.newCode()).ok);
        link.computer.setAllowPlain(true);
        auto plain = link.computer.pairedPeer(u"Old phone"_s);
        QVERIFY(plain);
        QCOMPARE(link.computer.host->server()->pairedCount(), 2);
        link.computer.setAllowPlain(false);
        QTRY_VERIFY(plain->closed);
        QCOMPARE(link.computer.host->server()->pairedCount(), 1);
        QCOMPARE(link.phone.store->connectionState(), u"connected"_s);
    }

    // A phone that paired over the plain link holds a token and no pinned key: it cannot resume any
    // more, says why, and keeps the computer by name until it pairs again.
    void aPlainPairingIsRetired() {
        PhoneStoreFixture before;
        before.start();
        Device mac;
        mac.id = u"dev_mac"_s;
        mac.name = u"Desk"_s;
        mac.platform = u"mac"_s;
        mac.pairedAs = u"dev_phone"_s;
        mac.token = u"a-resume-token"_s;
        mac.host = u"127.0.0.1"_s;
        mac.port = 9;
        before.store->replaceDevices({mac});
        before.store->changed();
        before.store->flushPendingSave();

        PhoneStoreFixture after;
        after.prefs.values = before.prefs.values;
        QStringList said;
        after.store = std::make_unique<AppStore>(
            false, AppStore::Platform{after.prefs, after.secrets}, [&](AppStore& s) {
                auto made = std::make_unique<PhoneLink>(s, quickPhone());
                after.link = made.get();
                QObject::connect(made.get(), &PhoneLink::resumeRefused,
                                 [&](const QString& error) { said << error; });
                return made;
            });
        QTRY_COMPARE(said, QStringList{PhoneLink::kPairAgainEncrypted});
        QCOMPARE(after.store->connectionState(), u"notPaired"_s);
        QCOMPARE(after.store->devices().size(), 1);
        QCOMPARE(after.store->devices().first().name, u"Desk"_s);
        QVERIFY(!after.store->devices().first().token && !after.store->devices().first().pairedAs);
        QVERIFY(
            !after.storedDocument().value("devices"_L1).toArray().first().toObject().contains("token"_L1));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSecureLinkWiring)
#include "tst_secure_link_wiring.moc"
