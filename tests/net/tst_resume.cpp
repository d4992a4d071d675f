// A paired phone comes back without a new code: the real computer side and the real phone link over
// loopback, with short retry and keep-alive intervals.
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "net/link_identity.h"
#include "net/secure/secure_frames.h"
#include "support/fake_mac_server.h"
#include "support/mac_host_fixture.h"
#include "support/phone_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::platform;
using namespace corvanta::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kRefusal = u"This phone is no longer paired. Pair again with a new code."_s;

QCoro::Task<std::optional<MacServer::RunOutcome>> answerRun(QJsonObject tile, MacServer::RunWaiting) {
    co_return MacServer::RunOutcome{u"Ran "_s + tile.value("label"_L1).toString(), u"success"_s,
                                    tile.value("id"_L1).toString()};
}

PhoneLink::Options quickPhone() {
    PhoneLink::Options options = PhoneStoreFixture::quickOptions();
    options.limits.run = 3000ms;
    options.reconnect.firstRetry = 30ms;
    options.reconnect.lastRetry = 200ms;
    options.reconnect.beaconRetryGap = 50ms;
    return options;
}

// A computer on loopback that answers runs, with a hardware address, beaconing to `beaconPort`.
std::unique_ptr<MacHostFixture> makeComputer(quint16 beaconPort, const QString& hardwareAddress,
                                             const QHash<QString, QVariant>& prefs = {}, quint16 port = 0) {
    auto computer = std::make_unique<MacHostFixture>();
    computer->prefs.values = prefs;
    computer->hooks.run = answerRun;
    computer->options.ports = {port};
    computer->options.beaconInterval = 30ms;
    computer->options.beaconTarget = {QHostAddress::LocalHost, beaconPort};
    computer->options.hardwareAddress = [hardwareAddress] { return std::optional<QString>(hardwareAddress); };
    computer->start();
    return computer;
}

struct Link {
    PhoneStoreFixture phone;
    std::unique_ptr<MacHostFixture> computer;

    explicit Link(const PhoneLink::Options& options = quickPhone()) {
        phone.start(options);
        computer = makeComputer(beaconPort(), u"AA-BB-CC-DD-EE-FF"_s);
    }
    quint16 beaconPort() const { return phone.link->browser()->localPort(); }
    void pair() {
        computer->host->generatePairingCode();
        const QString code = computer->store->session().pairingCode->code;
        if (!QCoro::waitFor(phone.link->submitPairing(code, u"127.0.0.1"_s, computer->port())).ok)
            qFatal("pairing failed");
    }
    QString phoneIdOnComputer() const { return computer->store->devices().first().id; }
    // Ends the phone's connection from the computer's side, as a dropped network would.
    void dropConnection() { computer->host->server()->closeDevice(phoneIdOnComputer()); }
    // The computer's document and preferences, for a restart with the same state.
    QHash<QString, QVariant> computerPrefs() {
        computer->store->flushPendingSave();
        return computer->prefs.values;
    }
    const Device& phoneRecord() const { return phone.store->devices().first(); }
};

QString storedText(PrefsStore& prefs, AppStore& store) {
    store.flushPendingSave();
    return prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString());
}

}  // namespace

class TestResume : public QObject {
    Q_OBJECT

private slots:
    void droppedLinkResumesAndSyncs() {
        Link link;
        link.pair();
        QVERIFY(link.phoneRecord().canResume());
        QTRY_COMPARE(link.computer->store->connectionState(), u"connected"_s);
        QCOMPARE(link.computer->store->session().connectedDeviceIds, QStringList{link.phoneIdOnComputer()});

        link.dropConnection();
        // Changed while the phone is away: the resumed phone asks for the decks again.
        const QString deckId = link.computer->store->decks().first().id;
        link.computer->store->renameDeck(deckId, u"Renamed while away"_s);
        QTRY_VERIFY(link.phone.states.contains(u"reconnecting"_s));
        QTRY_COMPARE(link.phone.store->connectionState(), u"connected"_s);
        QTRY_COMPARE(link.phone.store->decks().first().name, u"Renamed while away"_s);
        QTRY_COMPARE(link.computer->store->connectionState(), u"connected"_s);
        QCOMPARE(link.computer->store->devices().size(), 1);
        QCOMPARE(link.computer->store->session().connectedDeviceIds, QStringList{link.phoneIdOnComputer()});

        const Tile tile = link.computer->store->decks().first().tiles.first();
        QCOMPARE(QCoro::waitFor(link.phone.link->runTile(tile)).status, u"success"_s);
    }

    void refusedResumes_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("wrong token") << u"token"_s;
        QTest::newRow("unknown device id") << u"device"_s;
        QTest::newRow("forgotten device") << u"forget"_s;
        QTest::newRow("paired again since") << u"repair"_s;
    }
    void refusedResumes() {
        QFETCH(QString, change);
        MacHostFixture computer;
        computer.start();
        auto first = computer.pairedPeer();
        QVERIFY(first);
        const QJsonObject granted = first->ofType(u"pairResult"_s).last();
        QString deviceId = granted.value("deviceId"_L1).toString();
        QString token = granted.value("token"_L1).toString();
        QVERIFY(!token.isEmpty());
        if (change == u"token"_s) token[0] = token[0] == u'A' ? u'B' : u'A';
        if (change == u"device"_s) deviceId = u"dev_unknown"_s;
        if (change == u"forget"_s) computer.store->forgetDevice(deviceId);
        if (change == u"repair"_s) QVERIFY(computer.pairedPeer());  // same name: replaces the record

        WsPeer peer;
        QVERIFY(peer.open(computer.port()) && peer.waitForCount(1));
        peer.send(QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{u"type"_s, u"resume"_s}, {u"deviceId"_s, deviceId}, {u"token"_s, token}})
                .toJson(QJsonDocument::Compact)));
        const QJsonObject answer = peer.waitForType(u"pairResult"_s);
        QCOMPARE(answer.value("ok"_L1), QJsonValue(false));
        QCOMPARE(answer.value("error"_L1).toString(), kRefusal);
        QVERIFY(!answer.contains("token"_L1));
        const auto open = computer.host->server()->connections();
        QVERIFY(!computer.host->server()->isPaired(open.last()));
    }

    void forgettingClosesTheConnectionAndLocksThePhoneOut() {
        Link link;
        link.pair();
        QSignalSpy refusals(link.phone.link, &PhoneLink::resumeRefused);
        link.computer->store->forgetDevice(link.phoneIdOnComputer());
        QVERIFY(link.computer->store->devices().isEmpty());
        QTRY_COMPARE(link.phone.store->connectionState(), u"notPaired"_s);
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().first().toString(), kRefusal);
        // The dead pairing is gone from the phone, in memory and stored; the computer stays listed.
        QCOMPARE(link.phone.store->devices().size(), 1);
        QVERIFY(!link.phoneRecord().publicKey && !link.phoneRecord().pairedAs);
        QVERIFY(!storedText(link.phone.prefs, *link.phone.store).contains("\"publicKey\""_L1));
        QCOMPARE(link.computer->store->connectionState(), u"notPaired"_s);
        QVERIFY(link.computer->store->session().connectedDeviceIds.isEmpty());
    }

    // Refused resumes spend the address's attempts like wrong codes do.
    void refusedResumesCountAsWrongAttempts() {
        MacHostFixture computer;
        computer.start();
        computer.host->generatePairingCode();
        const QHostAddress peer(QHostAddress::LocalHost);
        for (int i = 0; i < MacHost::kMaxWrongAttemptsPerAddress; ++i)
            QCOMPARE(computer.host->handleResume(u"dev_x"_s, u"guess"_s, peer).error,
                     std::optional(kRefusal));
        const QString code = computer.store->session().pairingCode->code;
        QCOMPARE(computer.host->handlePair(code, QJsonObject{{u"name"_s, u"Pixel"_s}}, peer).error,
                 std::optional(u"Code didn\u2019t match."_s));
        QVERIFY(
            computer.host->handlePair(code, QJsonObject{{u"name"_s, u"Pixel"_s}}, QHostAddress(u"10.0.0.2"_s))
                .ok);
    }

    // Wrong resumes from the phone's own address (a guesser behind the same router) never keep the
    // phone out: its right token is always taken, and past the limit the guesses get a pause.
    void guessesFromThePhonesAddressNeverLockItOut() {
        MacHostFixture computer;
        computer.start();
        auto paired = computer.pairedPeer();
        QVERIFY(paired);
        const QJsonObject granted = paired->ofType(u"pairResult"_s).last();
        const QString deviceId = granted.value("deviceId"_L1).toString();
        const QString token = granted.value("token"_L1).toString();
        paired->close();
        const auto resume = [&](const QString& withToken) {
            WsPeer peer;
            if (!peer.open(computer.port()) || !peer.waitForCount(1)) return QJsonObject();
            peer.send(QString::fromUtf8(
                QJsonDocument(
                    QJsonObject{{u"type"_s, u"resume"_s}, {u"deviceId"_s, deviceId}, {u"token"_s, withToken}})
                    .toJson(QJsonDocument::Compact)));
            return peer.waitForType(u"pairResult"_s);
        };
        for (int i = 0; i < MacHost::kMaxWrongAttemptsPerAddress; ++i)
            QCOMPARE(resume(u"guess"_s).value("error"_L1).toString(), kRefusal);

        const QJsonObject pause = resume(u"guess"_s);
        QCOMPARE(pause.value("ok"_L1), QJsonValue(false));
        QCOMPARE(pause.value("error"_L1).toString(), u"Too many attempts, try again in 30 s"_s);
        QCOMPARE(pause.value("retryAfter"_L1), QJsonValue(30));
        QCOMPARE(resume(token).value("ok"_L1), QJsonValue(true));

        computer.now += 29'500;
        QCOMPARE(resume(u"guess"_s).value("error"_L1).toString(), u"Too many attempts, try again in 1 s"_s);
        // After the pause each guess is answered again, and starts the next pause.
        computer.now += 1'000;
        QCOMPARE(resume(u"guess"_s).value("error"_L1).toString(), kRefusal);
        QCOMPARE(resume(u"guess"_s).value("retryAfter"_L1), QJsonValue(30));
        QCOMPARE(resume(token).value("ok"_L1), QJsonValue(true));
    }

    void companionRestartWithTheSamePreferences() {
        Link link;
        link.pair();
        const quint16 port = link.computer->port();
        const QHash<QString, QVariant> prefs = link.computerPrefs();
        link.computer.reset();
        QTRY_COMPARE(link.phone.store->connectionState(), u"reconnecting"_s);

        link.computer = makeComputer(link.beaconPort(), u"AA-BB-CC-DD-EE-FF"_s, prefs, port);
        QTRY_COMPARE_WITH_TIMEOUT(link.phone.store->connectionState(), u"connected"_s, 5000);
        QTRY_COMPARE(link.computer->store->connectionState(), u"connected"_s);
    }

    void followsABeaconToANewAddress() {
        Link link;
        link.pair();
        const quint16 oldPort = link.computer->port();
        const QHash<QString, QVariant> prefs = link.computerPrefs();
        link.computer.reset();

        // Back on another port: only its beacon tells where.
        link.computer = makeComputer(link.beaconPort(), u"AA-BB-CC-DD-EE-FF"_s, prefs);
        QVERIFY(link.computer->port() != oldPort);
        QTRY_COMPARE_WITH_TIMEOUT(link.phone.store->connectionState(), u"connected"_s, 5000);
        QCOMPARE(link.phoneRecord().port, std::optional<int>(link.computer->port()));
    }

    // A machine that announces the paired computer's name and greets with its hardware address, but
    // holds another key, learns nothing of the phone's: it gets one handshake message it cannot open.
    // The phone warns, keeps its pairing, and comes back to the real computer when asked.
    void anImpostorUnderTheSameNameLearnsNothing() {
        Link link;
        link.pair();
        const quint16 port = link.computer->port();
        const QString name = link.computer->store->settings().macName;
        const QHash<QString, QVariant> prefs = link.computerPrefs();
        link.computer.reset();
        QTRY_COMPARE(link.phone.store->connectionState(), u"reconnecting"_s);

        FakeMacServer impostor;
        impostor.name = name;
        impostor.macAddress = u"AA-BB-CC-DD-EE-FF"_s;
        QSignalSpy warnings(link.phone.link, &PhoneLink::computerUnproven);
        QSignalSpy refusals(link.phone.link, &PhoneLink::resumeRefused);
        QUdpSocket beacon;
        beacon.writeDatagram(R"({"app":"corvanta","name":")" + name.toUtf8() + R"(","port":)" +
                                 QByteArray::number(impostor.port()) + "}",
                             QHostAddress::LocalHost, link.beaconPort());
        QTRY_COMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().first().toString(), PhoneLink::unprovenText(u"127.0.0.1"_s, name));
        QCOMPARE(refusals.size(), 0);
        QCOMPARE(link.phone.store->connectionState(), u"offline"_s);
        QVERIFY(link.phoneRecord().canResume());
        QCOMPARE(impostor.binaryMessages.size(), 1);
        QCOMPARE(impostor.binaryMessages.first().at(0), char(secure::MessageKind::resumeStart));
        QVERIFY(impostor.frames.isEmpty());
        // Not even who the phone is: its key travels only encrypted to the pinned one.
        const QByteArray phoneKey =
            secure::IdentityKey::fromBytes(*keyFromText(link.phone.store->persisted().identityKey))
                ->publicKey();
        QVERIFY(!impostor.binaryMessages.first().contains(phoneKey));
        QTest::qWait(200);  // several retry intervals: it does not keep trying the impostor
        QCOMPARE(impostor.binaryMessages.size(), 1);

        link.computer = makeComputer(link.beaconPort(), u"AA-BB-CC-DD-EE-FF"_s, prefs, port);
        QCoro::waitFor(link.phone.link->reconnectPhone());
        QTRY_COMPARE_WITH_TIMEOUT(link.phone.store->connectionState(), u"connected"_s, 5000);
    }

    // Tapped while the link is away, the tile says at once that it waits (and the caller hears it),
    // then runs once the link is back; a link that stays away ends it "offline", nothing sent.
    void runTappedWhileReconnectingWaitsForTheLink_data() {
        QTest::addColumn<bool>("computerComesBack");
        QTest::newRow("link comes back") << true;
        QTest::newRow("link stays away") << false;
    }
    void runTappedWhileReconnectingWaitsForTheLink() {
        QFETCH(bool, computerComesBack);
        PhoneLink::Options options = quickPhone();
        options.reconnect.queuedRunWait = 1500ms;
        Link link(options);
        link.pair();
        Tile tile = link.computer->store->decks().first().tiles.first();
        tile.id = u"t1"_s;  // the tile whose run states the fixture records
        const quint16 port = link.computer->port();
        const QHash<QString, QVariant> prefs = link.computerPrefs();
        const QString name = link.phone.store->macName();
        link.computer.reset();
        QTRY_COMPARE(link.phone.store->connectionState(), u"reconnecting"_s);

        bool toldQueued = false;
        QCoro::Task<RunOutcome> run =
            link.phone.link->runTile(tile, {}, [&toldQueued] { toldQueued = true; });
        QVERIFY(toldQueued);
        QCOMPARE(link.phone.store->session().tileStates.value(u"t1"_s), u"queued"_s);
        if (computerComesBack)
            link.computer = makeComputer(link.beaconPort(), u"AA-BB-CC-DD-EE-FF"_s, prefs, port);
        const RunOutcome outcome = QCoro::waitFor(std::move(run));
        if (computerComesBack) {
            QCOMPARE(outcome, (RunOutcome{u"Ran "_s + tile.label, u"success"_s}));
            QCOMPARE(link.phone.tileStates.mid(link.phone.tileStates.indexOf(u"queued"_s), 3),
                     (QStringList{u"queued"_s, u"running"_s, u"success"_s}));
        } else {
            QCOMPARE(outcome, (RunOutcome{name + u" unreachable"_s, u"offline"_s}));
            QVERIFY(!link.phone.store->session().tileStates.contains(u"t1"_s));
            QCOMPARE(link.phone.store->activity().first().status, u"offline"_s);
        }
    }

    // Where no beacon arrives, a long pause between attempts is cut short: by the computer's port
    // taking a knock, or by the person asking to retry now.
    void longPauseEndsWhenTheComputerIsBack_data() {
        QTest::addColumn<bool>("retryNow");
        QTest::newRow("its port answers") << false;
        QTest::newRow("retry now") << true;
    }
    void longPauseEndsWhenTheComputerIsBack() {
        QFETCH(bool, retryNow);
        PhoneLink::Options options = quickPhone();
        // Far longer than the test waits: only the knock or the button can bring the link back.
        options.reconnect.firstRetry = 120s;
        options.reconnect.lastRetry = 120s;
        options.reconnect.knockEvery = retryNow ? 120s : 50ms;
        Link link(options);
        // Its beacons go where the phone does not listen.
        QUdpSocket elsewhere;
        QVERIFY(elsewhere.bind(QHostAddress::LocalHost, 0));
        link.computer = makeComputer(elsewhere.localPort(), u"AA-BB-CC-DD-EE-FF"_s);
        link.pair();
        const quint16 port = link.computer->port();
        const QHash<QString, QVariant> prefs = link.computerPrefs();
        link.computer.reset();
        QTRY_COMPARE(link.phone.store->connectionState(), u"reconnecting"_s);
        QTest::qWait(150);  // the long pause has begun

        link.computer = makeComputer(elsewhere.localPort(), u"AA-BB-CC-DD-EE-FF"_s, prefs, port);
        if (retryNow) QCoro::waitFor(link.phone.link->reconnectPhone());
        QTRY_COMPARE_WITH_TIMEOUT(link.phone.store->connectionState(), u"connected"_s, 10000);
        QTRY_COMPARE(link.computer->store->connectionState(), u"connected"_s);
    }

    void disconnectStopsReconnectingUntilAskedAgain() {
        Link link;
        link.pair();
        QCoro::waitFor(link.phone.link->disconnectPhone());
        QTRY_COMPARE(link.computer->host->server()->connectionCount(), 0);
        QTest::qWait(200);  // several retry intervals
        QCOMPARE(link.computer->host->server()->connectionCount(), 0);
        QCOMPARE(link.phone.store->connectionState(), u"notPaired"_s);

        QCoro::waitFor(link.phone.link->reconnectPhone());
        QTRY_COMPARE(link.phone.store->connectionState(), u"connected"_s);
    }

    void restartedPhoneResumesAtStart() {
        Link link;
        link.pair();
        link.phone.store->flushPendingSave();
        PhoneStoreFixture restarted;
        restarted.prefs.values = link.phone.prefs.values;
        QCoro::waitFor(link.phone.link->disconnectPhone());
        restarted.start(quickPhone());
        QTRY_COMPARE(restarted.store->connectionState(), u"connected"_s);
        QCOMPARE(restarted.states.first(), u"reconnecting"_s);
    }

    void silentComputerCountsAsLost() {
        FakeMacServer server;  // answers no "ping"
        PhoneStoreFixture phone;
        PhoneLink::Options options = quickPhone();
        options.limits.pingInterval = 60ms;
        options.limits.pongWait = 60ms;
        phone.start(options);
        QVERIFY(QCoro::waitFor(phone.link->submitPairing(u"123456"_s, u"127.0.0.1"_s, server.port())).ok);
        // The phone gives the link up and goes looking for the computer again.
        QTRY_VERIFY(phone.states.contains(u"reconnecting"_s));
        QVERIFY(!server.messages(u"ping"_s).isEmpty());
    }

    void silentPhoneIsClosedByTheComputer() {
        MacHostFixture computer;
        computer.options.limits.pairedProbe = 60ms;
        computer.options.limits.pairedSilence = 150ms;
        computer.start();
        auto silent = computer.pairedPeer(u"Silent"_s);
        auto answering = computer.pairedPeer(u"Answering"_s);
        QVERIFY(silent && answering);
        // The answering phone replies to every probe, as any phone does.
        qsizetype answered = 0;
        QTimer replies;
        QObject::connect(&replies, &QTimer::timeout, [&] {
            for (; answered < answering->ofType(u"ping"_s).size(); ++answered)
                answering->send(u"{\"type\":\"pong\"}"_s);
        });
        replies.start(5);
        QTRY_VERIFY(silent->closed);
        QVERIFY(!silent->ofType(u"ping"_s).isEmpty());
        QTRY_VERIFY(answered >= 4);
        QVERIFY(!answering->closed);
        QCOMPARE(computer.host->server()->pairedCount(), 1);
    }

    // The identity keys are secrets: each side keeps its own sealed, and neither logs it nor puts it
    // into activity. Read back, each holds the same key and the link resumes.
    void identityKeysNeverInTheClear() {
        static QStringList log;
        log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { log << message; });
        Link link;
        link.pair();
        link.dropConnection();
        QTRY_COMPARE(link.phone.store->connectionState(), u"connected"_s);
        const Tile tile = link.computer->store->decks().first().tiles.first();
        QCoro::waitFor(link.phone.link->runTile(tile));
        qInstallMessageHandler(previous);

        const struct {
            AppStore* store;
            PrefsStore* prefs;
        } sides[] = {{link.phone.store.get(), &link.phone.prefs},
                     {link.computer->store.get(), &link.computer->prefs}};
        for (const auto& side : sides) {
            const QString secret = side.store->persisted().identityKey;
            QVERIFY(!secret.isEmpty());
            const QString text = storedText(*side.prefs, *side.store);
            QVERIFY(!text.contains(secret));
            QVERIFY(CredentialCodec::isSealed(
                QJsonDocument::fromJson(text.toUtf8()).object().value("identityKey"_L1).toString()));
            QVERIFY(!log.join(u'\n').contains(secret));
            for (const ActionResult& entry : side.store->activity()) QVERIFY(!entry.message.contains(secret));
        }
        // The computer keeps the phone's public key, never a token.
        QVERIFY(link.computer->store->devices().first().publicKey);
        QVERIFY(!link.computer->store->devices().first().tokenHash);

        PhoneStoreFixture restarted;
        restarted.prefs.values = link.phone.prefs.values;
        QCoro::waitFor(link.phone.link->disconnectPhone());
        restarted.start(quickPhone());
        QCOMPARE(restarted.store->persisted().identityKey, link.phone.store->persisted().identityKey);
        QTRY_COMPARE(restarted.store->connectionState(), u"connected"_s);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestResume)
#include "tst_resume.moc"
