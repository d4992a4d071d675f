#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

#include "net/msg.h"
#include "net/phone_client.h"
#include "support/fake_mac_server.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What the client told its callbacks, in order.
struct Recorder {
    QStringList log;
    QJsonArray decks;
    QMap<QString, QString> live;
    std::optional<QString> macAddress;

    PhoneClient::Callbacks callbacks() {
        PhoneClient::Callbacks c;
        c.onHello = [this](const QString& name, const std::optional<QString>& address) {
            log << u"hello "_s + name;
            macAddress = address;
        };
        c.onDisconnected = [this] { log << u"disconnected"_s; };
        c.onDeckSync = [this](const QJsonArray& d, const QString& active) {
            decks = d;
            log << u"deckSync "_s + active;
        };
        c.onForceDeck = [this](const QString& deckId) { log << u"forceDeck "_s + deckId; };
        c.onLiveData = [this](const QMap<QString, QString>& values) {
            live = values;
            log << u"liveData"_s;
        };
        c.onScreenShareStarted = [this](int port, int width, int height) {
            log << u"screenShareStarted %1 %2 %3"_s.arg(port).arg(width).arg(height);
        };
        c.onScreenShareStopped = [this](const QString& reason) {
            log << (reason.isEmpty() ? u"screenShareStopped"_s : u"screenShareStopped: "_s + reason);
        };
        c.onNotice = [this](const QString& message) { log << u"notice: "_s + message; };
        return c;
    }
};

QCborMap device() {
    QCborMap d;
    d.insert(u"id"_s, u"dev_1"_s);
    d.insert(u"name"_s, u"My Phone"_s);
    return d;
}

QCborMap tile(const QString& id, const QString& label = u"Tile"_s) {
    QCborMap t;
    t.insert(u"id"_s, id);
    t.insert(u"label"_s, label);
    return t;
}

// Short limits keep the time-out tests quick; the pairing limit stays real unless a test says so.
PhoneClient::Limits quickLimits() {
    PhoneClient::Limits limits;
    limits.connect = 1500ms;
    limits.run = 300ms;
    limits.icon = 300ms;
    return limits;
}

PairOutcome pair(PhoneClient& client, const FakeMacServer& server, const QString& code = u"123456"_s) {
    return QCoro::waitFor(client.connectAndPair(code, device(), u"127.0.0.1"_s, server.port()));
}

quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QString result(const QString& requestId, const QString& status, const QString& message) {
    return Msg::result(requestId, u"t"_s, status, message);
}

}  // namespace

class TestPhoneClient : public QObject {
    Q_OBJECT

private slots:
    void pairingAnswers_data() {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("frame");  // replaces the server's own answer when given
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("name");
        QTest::newRow("accepted") << int(FakeMacServer::PairReply::accept) << QString() << true << QString()
                                  << u"Desk"_s;
        QTest::newRow("refused") << int(FakeMacServer::PairReply::refuse) << QString() << false
                                 << u"Code didn\u2019t match."_s << u"Desk"_s;
        QTest::newRow("ok as a text")
            << int(FakeMacServer::PairReply::silent)
            << u"{\"type\":\"pairResult\",\"ok\":\"true\",\"mac\":{\"name\":\"Other\"}}"_s << false
            << QString() << u"Other"_s;
        QTest::newRow("no name keeps the greeting's")
            << int(FakeMacServer::PairReply::silent) << u"{\"type\":\"pairResult\",\"ok\":true}"_s << true
            << QString() << u"Desk"_s;
    }
    void pairingAnswers() {
        QFETCH(int, reply);
        QFETCH(QString, frame);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QString, name);
        FakeMacServer server;
        server.macAddress = u"AA-BB-CC-DD-EE-FF"_s;
        server.pairReply = FakeMacServer::PairReply(reply);
        if (!frame.isEmpty()) {
            connect(&server, &FakeMacServer::messageReceived, &server, [&](const QJsonObject& message) {
                if (message.value("type"_L1) == u"pair"_s) server.sendText(frame);
            });
        }
        Recorder recorder;
        PhoneClient client(recorder.callbacks());

        const PairOutcome outcome = pair(client, server, u"654321"_s);
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.error.value_or(QString()), error);
        QCOMPARE(outcome.macName, name);
        QCOMPARE(client.macName(), name);
        QCOMPARE(recorder.log, QStringList{u"hello Desk"_s});
        QCOMPARE(recorder.macAddress, std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s));
        // Pairing is the first thing the phone says, with the code and the device description.
        const QJsonObject sent = server.messages().first();
        QCOMPARE(sent.value("type"_L1).toString(), u"pair"_s);
        QCOMPARE(sent.value("code"_L1).toString(), u"654321"_s);
        QCOMPARE(sent.value("device"_L1).toObject().value("name"_L1).toString(), u"My Phone"_s);
        // A refused pairing leaves the connection open, but not paired.
        QVERIFY(client.isConnected());
        QCOMPARE(client.isPaired(), ok);
    }

    void unreachableComputer_data() {
        QTest::addColumn<bool>("silentListener");
        QTest::newRow("nothing listens") << false;
        QTest::newRow("accepts but never answers the handshake") << true;
    }
    void unreachableComputer() {
        QFETCH(bool, silentListener);
        QTcpServer silent;
        quint16 port = closedPort();
        if (silentListener) {
            QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
            port = silent.serverPort();
        }
        Recorder recorder;
        PhoneClient client(recorder.callbacks(), quickLimits());
        const PairOutcome outcome =
            QCoro::waitFor(client.connectAndPair(u"123456"_s, device(), u"127.0.0.1"_s, port));
        QCOMPARE(
            outcome,
            (PairOutcome{false, u"Couldn\u2019t reach the PC/Mac at 127.0.0.1:"_s + QString::number(port),
                         u"PC/Mac"_s, std::nullopt}));
        QVERIFY(!client.isConnected());
        QVERIFY(recorder.log.isEmpty());
    }

    // The real pairing limit: a computer that takes the connection and never answers "pair".
    void silentComputerTimesOutThePairing() {
        FakeMacServer server;
        server.pairReply = FakeMacServer::PairReply::silent;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QCOMPARE(client.limits().pair, 8000ms);
        const PairOutcome outcome = pair(client, server);
        QCOMPARE(outcome, (PairOutcome{false, u"The PC/Mac didn\u2019t respond. Check the code and Wi-Fi."_s,
                                       u"PC/Mac"_s, std::nullopt}));
        QCOMPARE(server.messages(u"pair"_s).size(), 1);
    }

    void answersMatchedByRequestIdInAnyOrder() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);

        QCoro::Task<RunOutcome> first = client.runTile(tile(u"a"_s));
        QCoro::Task<RunOutcome> second = client.runTile(tile(u"b"_s));
        QCoro::Task<std::optional<QByteArray>> icon = client.fetchAppIcon(u"C:/Apps/x.lnk"_s);
        QTRY_COMPARE(server.messages(u"run"_s).size(), 2);
        QTRY_COMPARE(server.messages(u"getAppIcon"_s).size(), 1);
        const QString firstId = server.messages(u"run"_s).at(0).value("requestId"_L1).toString();
        const QString secondId = server.messages(u"run"_s).at(1).value("requestId"_L1).toString();
        const QJsonObject iconRequest = server.messages(u"getAppIcon"_s).first();
        const QString iconId = iconRequest.value("requestId"_L1).toString();
        QVERIFY(firstId != secondId);
        QVERIFY(secondId.toLongLong() > firstId.toLongLong());
        QVERIFY(iconId.endsWith(u"_icon"_s));
        QCOMPARE(iconRequest.value("appPath"_L1).toString(), u"C:/Apps/x.lnk"_s);
        QCOMPARE(server.messages(u"run"_s).at(1).value("tile"_L1).toObject().value("id"_L1).toString(),
                 u"b"_s);

        server.sendText(u"{\"type\":\"appIconResult\",\"requestId\":\""_s + iconId +
                        u"\",\"appPath\":\"C:/Apps/x.lnk\",\"iconBytes\":\"iVBORw==\"}"_s);
        server.sendText(result(secondId, u"failed"_s, u"Second"_s));
        server.sendText(result(firstId, u"success"_s, u"First"_s));
        QCOMPARE(QCoro::waitFor(second), (RunOutcome{u"Second"_s, u"failed"_s}));
        QCOMPARE(QCoro::waitFor(first), (RunOutcome{u"First"_s, u"success"_s}));
        QCOMPARE(QCoro::waitFor(icon), std::optional<QByteArray>(QByteArray("\x89PNG")));
    }

    void resultDefaults() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);
        QCoro::Task<RunOutcome> run = client.runTile(tile(u"a"_s));
        QTRY_COMPARE(server.messages(u"run"_s).size(), 1);
        const QString id = server.messages(u"run"_s).first().value("requestId"_L1).toString();
        server.sendText(u"{\"type\":\"result\",\"requestId\":"_s + id +
                        u"}"_s);  // a number, read as its text
        QCOMPARE(QCoro::waitFor(run), (RunOutcome{QString(), u"failed"_s}));
    }

    void requestsTimeOutAndLateAnswersAreIgnored() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks(), quickLimits());
        QVERIFY(pair(client, server).ok);

        QCOMPARE(QCoro::waitFor(client.runTile(tile(u"a"_s))),
                 (RunOutcome{u"Timed out waiting for the PC/Mac"_s, u"failed"_s}));
        QCOMPARE(QCoro::waitFor(client.fetchAppIcon(u"x"_s)), std::nullopt);
        const QString lateId = server.messages(u"run"_s).first().value("requestId"_L1).toString();
        server.sendText(result(lateId, u"success"_s, u"Late"_s));

        server.answerRuns = true;
        QCOMPARE(QCoro::waitFor(client.runTile(tile(u"b"_s, u"Next"_s))),
                 (RunOutcome{u"Ran Next"_s, u"success"_s}));
        QVERIFY(client.isPaired());
    }

    void iconAnswers_data() {
        QTest::addColumn<QString>("iconBytes");
        QTest::addColumn<std::optional<QByteArray>>("expected");
        QTest::newRow("bytes") << u"\"aGk=\""_s << std::optional<QByteArray>("hi");
        QTest::newRow("null") << u"null"_s << std::optional<QByteArray>();
        QTest::newRow("not Base64") << u"\"%%not base64%%\""_s << std::optional<QByteArray>();
    }
    void iconAnswers() {
        QFETCH(QString, iconBytes);
        QFETCH(std::optional<QByteArray>, expected);
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);
        QCoro::Task<std::optional<QByteArray>> icon = client.fetchAppIcon(u"C:/x.exe"_s);
        QTRY_COMPARE(server.messages(u"getAppIcon"_s).size(), 1);
        const QString id = server.messages(u"getAppIcon"_s).first().value("requestId"_L1).toString();
        server.sendText(u"{\"type\":\"appIconResult\",\"requestId\":\""_s + id + u"\",\"iconBytes\":"_s +
                        iconBytes + u"}"_s);
        QCOMPARE(QCoro::waitFor(icon), expected);
    }

    void withoutConnection() {
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QCOMPARE(QCoro::waitFor(client.runTile(tile(u"a"_s))),
                 (RunOutcome{u"Not connected to the PC/Mac"_s, u"offline"_s}));
        QCOMPARE(QCoro::waitFor(client.fetchAppIcon(u"x"_s)), std::nullopt);
        client.sendRequestSync();
        QCoro::waitFor(client.disconnect());
        QVERIFY(!client.isConnected());
    }

    void announcementsReachTheCallbacks() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);
        client.sendRequestSync();
        QTRY_COMPARE(recorder.log.size(), 2);
        for (const QString& frame :
             {u"{\"type\":\"deckSync\",\"decks\":[{\"id\":\"d\"}],\"activeDeckId\":\"d\"}"_s,
              u"{\"type\":\"forceDeck\",\"deckId\":\"d2\"}"_s, u"{\"type\":\"forceDeck\"}"_s,
              u"{\"type\":\"liveData\",\"data\":{\"statCpu\":12,\"muteMic\":true}}"_s,
              u"{\"type\":\"screenShareStarted\",\"port\":5000,\"width\":800,\"height\":600}"_s,
              u"{\"type\":\"screenShareStarted\"}"_s, u"{\"type\":\"screenShareStopped\"}"_s,
              u"{\"type\":\"screenShareStopped\",\"reason\":\"Declined on the computer\"}"_s,
              u"{\"type\":\"notice\",\"message\":\"Not available on Linux: Mission Control\"}"_s,
              u"{\"type\":\"notice\"}"_s, u"{\"type\":\"pong\"}"_s, u"{\"type\":\"ping\"}"_s}) {
            server.sendText(frame);
        }
        QTRY_COMPARE(server.messages(u"pong"_s).size(), 1);
        QCOMPARE(recorder.log,
                 (QStringList{u"hello Desk"_s, u"deckSync "_s, u"deckSync d"_s, u"forceDeck d2"_s,
                              u"forceDeck "_s, u"liveData"_s, u"screenShareStarted 5000 800 600"_s,
                              u"screenShareStarted 53118 1920 1080"_s, u"screenShareStopped"_s,
                              u"screenShareStopped: Declined on the computer"_s,
                              u"notice: Not available on Linux: Mission Control"_s}));
        QCOMPARE(recorder.decks.size(), 1);
        QCOMPARE(recorder.live.value(u"statCpu"_s), u"12"_s);
        QCOMPARE(recorder.live.value(u"muteMic"_s), u"true"_s);
        QCOMPARE(server.messages(u"requestSync"_s).size(), 1);
    }

    void malformedFramesLeaveTheConnectionOpen_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("binary") << QString();
        QTest::newRow("not JSON") << u"hello"_s;
        QTest::newRow("cut short") << u"{\"type\":\"result\",\"requestId\":"_s;
        QTest::newRow("a list") << u"[{\"type\":\"forceDeck\",\"deckId\":\"x\"}]"_s;
        QTest::newRow("a number") << u"17"_s;
        QTest::newRow("no type") << u"{\"deckId\":\"x\"}"_s;
        QTest::newRow("type not a text") << u"{\"type\":[\"forceDeck\"]}"_s;
        QTest::newRow("unknown type") << u"{\"type\":\"selfDestruct\"}"_s;
        QTest::newRow("a phone's message") << u"{\"type\":\"run\",\"requestId\":\"1\",\"tile\":{}}"_s;
        QTest::newRow("decks not a list") << u"{\"type\":\"deckSync\",\"decks\":{}}"_s;
        QTest::newRow("live data a list") << u"{\"type\":\"liveData\",\"data\":[1]}"_s;
        QTest::newRow("port a text") << u"{\"type\":\"screenShareStarted\",\"port\":\"5000\"}"_s;
        QTest::newRow("width fractional") << u"{\"type\":\"screenShareStarted\",\"width\":1.5}"_s;
        QTest::newRow("greeting not an object") << u"{\"type\":\"hello\",\"mac\":\"Desk\"}"_s;
        QTest::newRow("result for nobody")
            << u"{\"type\":\"result\",\"requestId\":\"1\",\"status\":\"success\"}"_s;
        QTest::newRow("icon for nobody") << u"{\"type\":\"appIconResult\",\"requestId\":\"1_icon\"}"_s;
        QTest::newRow("pairing answer unasked") << u"{\"type\":\"pairResult\",\"ok\":false}"_s;
    }
    void malformedFramesLeaveTheConnectionOpen() {
        QFETCH(QString, frame);
        FakeMacServer server;
        server.answerRuns = true;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);
        if (frame.isEmpty()) {
            server.sendBinary("{\"type\":\"forceDeck\",\"deckId\":\"x\"}");
        } else {
            server.sendText(frame);
        }
        // The run's answer comes after the bad frame on the same connection.
        QCOMPARE(QCoro::waitFor(client.runTile(tile(u"a"_s, u"After"_s))),
                 (RunOutcome{u"Ran After"_s, u"success"_s}));
        QCOMPARE(recorder.log, QStringList{u"hello Desk"_s});
        QVERIFY(client.isPaired());
        QCOMPARE(server.connectionCount(), 1);
    }

    void computerClosesTheConnection() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks(), quickLimits());
        QVERIFY(pair(client, server).ok);
        QCoro::Task<RunOutcome> run = client.runTile(tile(u"a"_s));
        QTRY_COMPARE(server.messages(u"run"_s).size(), 1);
        server.closeConnections();
        QTRY_VERIFY(!client.isConnected());
        QCOMPARE(recorder.log, (QStringList{u"hello Desk"_s, u"disconnected"_s}));
        // The waiting run ends by its time-out, not by the close.
        QCOMPARE(QCoro::waitFor(run), (RunOutcome{u"Timed out waiting for the PC/Mac"_s, u"failed"_s}));
        QCOMPARE(recorder.log.count(u"disconnected"_s), 1);
    }

    // A message over the phone's limit closes the link instead of being taken into memory.
    void oversizedMessagesCloseTheConnection() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient::Limits limits = quickLimits();
        limits.messageBytes = 256 * 1024;
        PhoneClient client(recorder.callbacks(), limits);
        QVERIFY(pair(client, server).ok);
        const auto liveData = [](int bytes) -> QString {
            return u"{\"type\":\"liveData\",\"values\":{\"pad\":\""_s + QString(bytes, u'x') + u"\"}}"_s;
        };
        server.sendText(liveData(200 * 1024));
        QTRY_COMPARE(recorder.log.size(), 2);
        QVERIFY(recorder.log.last().startsWith(u"liveData"_s));
        server.sendText(liveData(300 * 1024));
        QTRY_VERIFY(!client.isConnected());
        QCOMPARE(recorder.log.size(), 3);
        QCOMPARE(recorder.log.last(), u"disconnected"_s);
    }

    void disconnectClosesNormallyWithoutReportingALoss() {
        FakeMacServer server;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, server).ok);
        QCoro::waitFor(client.disconnect());
        QVERIFY(!client.isConnected());
        QTRY_COMPARE(server.lastCloseCode, std::optional(QWebSocketProtocol::CloseCodeNormal));
        QCOMPARE(server.connectionCount(), 0);
        QCOMPARE(recorder.log, QStringList{u"hello Desk"_s});
    }

    void aNewPairingReplacesTheConnection() {
        FakeMacServer first;
        FakeMacServer second;
        second.name = u"Laptop"_s;
        Recorder recorder;
        PhoneClient client(recorder.callbacks());
        QVERIFY(pair(client, first).ok);
        QCOMPARE(pair(client, second).macName, u"Laptop"_s);
        QTRY_COMPARE(first.connectionCount(), 0);
        QCOMPARE(second.connectionCount(), 1);
        QCOMPARE(recorder.log, (QStringList{u"hello Desk"_s, u"hello Laptop"_s}));
    }

    // A client that goes away while requests wait leaves nothing behind that could touch it.
    void destroyedWhileWaiting() {
        FakeMacServer server;
        Recorder recorder;
        auto client = std::make_unique<PhoneClient>(recorder.callbacks(), quickLimits());
        QVERIFY(pair(*client, server).ok);
        QCoro::Task<RunOutcome> run = client->runTile(tile(u"a"_s));
        QTRY_COMPARE(server.messages(u"run"_s).size(), 1);
        client.reset();
        QCOMPARE(QCoro::waitFor(run).status, u"failed"_s);
        QTRY_COMPARE(server.connectionCount(), 0);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestPhoneClient)
#include "tst_phone_client.moc"
