// The host server over real sockets on 127.0.0.1.
#include <QCoroSignal>
#include <QCoroTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <memory>

#include "net/http_head.h"
#include "net/mac_server.h"
#include "support/connection_crowd.h"
#include "support/test_registry.h"
#include "support/ws_peer.h"

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

// JSON written with single quotes, which keeps the frames readable here.
QString j(const char* text) {
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

// Holds runs until the test releases them, one by one, by request tile id.
class Gate : public QObject {
    Q_OBJECT
public:
    QCoro::Task<std::optional<MacServer::RunOutcome>> run(QJsonObject tile) {
        const QString id = tile.value("id"_L1).toString();
        started << id;
        while (!released.contains(id)) co_await qCoro(this, &Gate::changed);
        co_return MacServer::RunOutcome{u"done "_s + id, u"success"_s, id};
    }
    void release(const QString& id) {
        released << id;
        emit changed();
    }
    QStringList started;
    QStringList released;
signals:
    void changed();
};

// Records every callback of the server.
struct Recorder {
    QStringList calls;
    QList<std::pair<bool, std::optional<QString>>> connectionChanges;
    QList<RemoteInput> inputs;
    MacServer::PairOutcome pairAnswer{true, std::nullopt};
    std::optional<QByteArray> icon;
    Gate gate;

    static QCoro::Task<std::optional<QByteArray>> iconOf(std::optional<QByteArray> bytes) { co_return bytes; }

    MacServer::Callbacks callbacks() {
        MacServer::Callbacks c;
        c.onConnectionChanged = [this](bool connected, const std::optional<QString>& name) {
            connectionChanges.append({connected, name});
        };
        c.onPair = [this](const QString& code, const QJsonObject& device, const QHostAddress&) {
            calls << u"pair "_s + code + u' ' + device.value("name"_L1).toString();
            return pairAnswer;
        };
        c.onRun = [this](const QJsonObject& tile, const MacServer::RunWaiting&) {
            calls << u"run "_s + tile.value("id"_L1).toString();
            return gate.run(tile);
        };
        c.onRequestSync = [this](MacServer::ConnectionId) { calls << u"requestSync"_s; };
        c.onScreenShareRequest = [this](bool start) {
            calls << (start ? u"screenShare on"_s : u"screenShare off"_s);
        };
        c.onRemoteInput = [this](const RemoteInput& input) {
            calls << input.type;
            inputs << input;
        };
        c.onGetAppIcon = [this](const QString& path) {
            calls << u"icon "_s + path;
            return iconOf(icon);
        };
        c.plainAllowed = [] { return true; };
        return c;
    }
};

// Opens a connection from `from` (a loopback address) and sends an upgrade; the server's answer head.
QByteArray upgradeFrom(QTcpSocket& socket, const QString& from, quint16 port) {
    socket.bind(QHostAddress(from), 0);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) return QByteArray();
    socket.write(
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n");
        },
        5000);
    return answer;
}

const QString kPair =
    j("{'type':'pair','code':'123456','device':{'id':'d1','name':'Pixel','platform':'phone'}}");

struct Fixture {
    Recorder recorder;
    std::unique_ptr<MacServer> server;
    quint16 port = 0;

    explicit Fixture(MacServer::Limits limits = {},
                     std::optional<QString> macAddress = u"AA-BB-CC-DD-EE-FF"_s) {
        server = std::make_unique<MacServer>(macAddress, u"Desk PC"_s, recorder.callbacks(), limits);
        port = server->start({0}, QHostAddress::LocalHost).value_or(0);
    }
    // A connection that has read its hello.
    std::unique_ptr<WsPeer> connect() {
        auto peer = std::make_unique<WsPeer>();
        if (!peer->open(port) || !peer->waitForCount(1)) return nullptr;
        return peer;
    }
    std::unique_ptr<WsPeer> pairedPeer() {
        auto peer = connect();
        if (!peer) return nullptr;
        peer->send(kPair);
        if (peer->waitForType(u"pairResult"_s).isEmpty()) return nullptr;
        return peer;
    }
};

}  // namespace

class TestMacServer : public QObject {
    Q_OBJECT

private slots:
    void requestHeads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("upgrade");
        QTest::addColumn<bool>("origin");
        using S = HttpHead::State;
        QTest::newRow("plain GET") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << int(S::Complete)
                                   << false << false;
        QTest::newRow("upgrade, mixed case, token list")
            << QByteArray(
                   "GET /any/path HTTP/1.1\r\nUPGRADE: WebSocket\r\nconnection: keep-alive, Upgrade\r\n\r\n")
            << int(S::Complete) << true << false;
        QTest::newRow("upgrade from a web page")
            << QByteArray(
                   "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nOrigin: http://x\r\n\r\n")
            << int(S::Complete) << true << true;
        QTest::newRow("upgrade by POST")
            << QByteArray("POST / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n")
            << int(S::Complete) << false << false;
        QTest::newRow("no Connection: upgrade") << QByteArray("GET / HTTP/1.1\r\nUpgrade: websocket\r\n\r\n")
                                                << int(S::Complete) << false << false;
        QTest::newRow("not yet ended")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << int(S::Incomplete) << false << false;
        QTest::newRow("bare newlines")
            << QByteArray("GET / HTTP/1.1\nHost: x\n\n") << int(S::Malformed) << false << false;
        QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << int(S::Malformed) << false << false;
        QTest::newRow("field without colon")
            << QByteArray("GET / HTTP/1.1\r\nHost\r\n\r\n") << int(S::Malformed) << false << false;
        QTest::newRow("TLS hello") << QByteArray("\x16\x03\x01\x00\x05", 5) << int(S::Malformed) << false
                                   << false;
        QTest::newRow("NUL in request line")
            << QByteArray("GET /\0 HTTP/1.1", 15) << int(S::Malformed) << false << false;
    }
    void requestHeads() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, state);
        QFETCH(bool, upgrade);
        QFETCH(bool, origin);
        const HttpHead head = HttpHead::parse(bytes);
        QCOMPARE(int(head.state()), state);
        QCOMPARE(head.isWebSocketUpgrade(), upgrade);
        QCOMPARE(head.hasHeader("origin"), origin);
    }

    void plainRequestsGetTheStatusText_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("browser") << QByteArray(
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n");
        QTest::newRow("other path, HTTP/1.0") << QByteArray("GET /favicon.ico HTTP/1.0\r\n\r\n");
        QTest::newRow("with a body") << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    }
    void plainRequestsGetTheStatusText() {
        QFETCH(QByteArray, request);
        Fixture f;
        QVERIFY(f.port);
        const QByteArray response = rawExchange(f.port, request);
        QVERIFY2(response.startsWith("HTTP/1.1 200 OK\r\n"), response.constData());
        QVERIFY(response.endsWith("\r\n\r\nCorvanta companion is running."));
        QVERIFY(response.contains("Content-Length: 30\r\n"));
        QCOMPARE(f.server->connectionCount(), 0);
    }

    void headRequestsGetNoBody() {
        Fixture f;
        QVERIFY(f.port);
        const QByteArray response = rawExchange(f.port, "HEAD / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY2(response.startsWith("HTTP/1.1 200 OK\r\n"), response.constData());
        QVERIFY2(response.endsWith("\r\n\r\n"), response.constData());
        QVERIFY(!response.contains("Corvanta companion is running."));
    }

    void refusedRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        const QByteArray upgrade =
            "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        QTest::newRow("upgrade from a web page") << upgrade + "Origin: http://example.org\r\n\r\n"
                                                 << QByteArray("403");
        QTest::newRow("upgrade with an empty origin") << upgrade + "Origin:\r\n\r\n" << QByteArray("403");
        QTest::newRow("upgrade without a key")
            << QByteArray(
                   "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                   "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << QByteArray("400");
        QTest::newRow("upgrade of another version")
            << QByteArray(upgrade).replace("Version: 13", "Version: 8") + "\r\n"
            << QByteArray("400");
        QTest::newRow("not HTTP") << QByteArray("\x00\x01\x02\r\n\r\n", 7) << QByteArray("400");
        QTest::newRow("head too large")
            << "GET / HTTP/1.1\r\nX-Fill: " + QByteArray(2048, 'a') << QByteArray("431");
        QTest::newRow("head never ends") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << QByteArray("408");
    }
    void refusedRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        MacServer::Limits limits;
        limits.headBytes = 1024;
        limits.headTimeout = std::chrono::milliseconds(200);
        Fixture f(limits);
        const QByteArray response = rawExchange(f.port, request);
        QVERIFY2(response.startsWith(QByteArray(QByteArray("HTTP/1.1 ") + status)), response.constData());
        QCOMPARE(f.server->connectionCount(), 0);
    }

    void helloIsTheFirstFrame_data() {
        QTest::addColumn<std::optional<QString>>("macAddress");
        QTest::addColumn<QString>("hello");
        QTest::newRow("known hardware address")
            << std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s)
            << j("{'type':'hello','mac':{'name':'Desk PC','macAddress':'AA-BB-CC-DD-EE-FF'}}");
        QTest::newRow("unknown") << std::optional<QString>()
                                 << j("{'type':'hello','mac':{'name':'Desk PC'}}");
    }
    void helloIsTheFirstFrame() {
        QFETCH(std::optional<QString>, macAddress);
        QFETCH(QString, hello);
        Fixture f({}, macAddress);
        WsPeer peer;
        QVERIFY(peer.open(f.port, u"/any/path?x=1"_s));
        // A pair sent at once, before hello could arrive, is still answered after it.
        peer.send(kPair);
        QVERIFY(peer.waitForCount(2));
        QCOMPARE(peer.frames.first(), hello);
        QCOMPARE(peer.messages[1].value("type"_L1).toString(), u"pairResult"_s);
    }

    void onlyPairAndPingBeforePairing_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answerType");
        QTest::newRow("run") << j("{'type':'run','requestId':'1','tile':{'id':'t1'}}") << u"run t1"_s
                             << u"result"_s;
        QTest::newRow("getAppIcon") << j("{'type':'getAppIcon','requestId':'2_icon','appPath':'C:/a.exe'}")
                                    << u"icon C:/a.exe"_s << u"appIconResult"_s;
        QTest::newRow("requestSync") << j("{'type':'requestSync'}") << u"requestSync"_s << QString();
        QTest::newRow("requestScreenShare")
            << j("{'type':'requestScreenShare'}") << u"screenShare on"_s << QString();
        QTest::newRow("stopScreenShare")
            << j("{'type':'stopScreenShare'}") << u"screenShare off"_s << QString();
        for (const QString& type :
             {u"remoteClick"_s, u"remoteScroll"_s, u"remoteMove"_s, u"remoteText"_s, u"remoteMoveRelative"_s,
              u"remoteClickExt"_s, u"remoteScrollExt"_s, u"remoteShortcut"_s}) {
            QTest::newRow(qPrintable(type))
                << j("{'type':'") + type + j("','text':'hi','shortcut':'delete'}") << type << QString();
        }
    }
    void onlyPairAndPingBeforePairing() {
        QFETCH(QString, frame);
        QFETCH(QString, call);
        QFETCH(QString, answerType);
        Fixture f;
        auto peer = f.connect();
        QVERIFY(peer);
        peer->send(frame);
        QVERIFY(peer->roundTrip());
        QVERIFY2(f.recorder.calls.isEmpty(), qPrintable(f.recorder.calls.join(u", "_s)));
        QCOMPARE(peer->messages.size(), 2);  // hello, pong

        peer->send(kPair);
        QVERIFY(!peer->waitForType(u"pairResult"_s).isEmpty());
        f.recorder.gate.release(u"t1"_s);
        peer->send(frame);
        QVERIFY(peer->roundTrip());
        QTRY_VERIFY(f.recorder.calls.contains(call));
        if (!answerType.isEmpty()) QVERIFY(!peer->waitForType(answerType).isEmpty());
    }

    void pairingAnswersAndMarksTheConnection() {
        Fixture f;
        f.recorder.pairAnswer = {false, u"Code didn’t match."_s};
        auto peer = f.connect();
        QVERIFY(peer);
        peer->send(kPair);
        QCOMPARE(peer->waitForType(u"pairResult"_s),
                 QJsonDocument::fromJson(
                     j("{'type':'pairResult','ok':false,'error':'Code didn’t match.',\n                     "
                       "'mac':{'name':'Desk PC','macAddress':'AA-BB-CC-DD-EE-FF'}}")
                         .toUtf8())
                     .object());
        QCOMPARE(peer->frames.last(),
                 j("{'type':'pairResult','ok':false,'error':'Code didn’t match.','mac':{'name':'Desk "
                   "PC','macAddress':'AA-BB-CC-DD-EE-FF'}}"));
        QCOMPARE(f.recorder.calls, QStringList{u"pair 123456 Pixel"_s});
        QCOMPARE(f.server->pairedCount(), 0);
        QVERIFY(f.recorder.connectionChanges.isEmpty());

        f.recorder.pairAnswer = {true, std::nullopt};
        peer->send(j("{'type':'pair','code':' 123456 ','device':{}}"));
        QVERIFY(peer->waitForCount(3));
        QCOMPARE(
            peer->frames.last(),
            j("{'type':'pairResult','ok':true,'mac':{'name':'Desk PC','macAddress':'AA-BB-CC-DD-EE-FF'}}"));
        QCOMPARE(f.server->pairedCount(), 1);
        // A device without a name is reported as "Phone".
        QCOMPARE(f.recorder.connectionChanges.size(), 1);
        QCOMPARE(f.recorder.connectionChanges[0].first, true);
        QCOMPARE(f.recorder.connectionChanges[0].second, std::optional<QString>(u"Phone"_s));
    }

    void answersAreMatchedByRequestIdInTheOrderRunsFinish() {
        Fixture f;
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(j("{'type':'run','requestId':'slow','tile':{'id':'A'}}"));
        peer->send(j("{'type':'run','requestId':17,'tile':{'id':'B'}}"));
        // The slow run holds up neither the next run nor a ping behind it.
        QVERIFY(peer->roundTrip());
        QCOMPARE(f.recorder.gate.started, (QStringList{u"A"_s, u"B"_s}));
        QVERIFY(peer->ofType(u"result"_s).isEmpty());

        f.recorder.gate.release(u"B"_s);
        QVERIFY(!peer->waitForType(u"result"_s).isEmpty());
        f.recorder.gate.release(u"A"_s);
        QTRY_COMPARE(peer->ofType(u"result"_s).size(), 2);
        const QList<QJsonObject> results = peer->ofType(u"result"_s);
        QCOMPARE(results[0].value("requestId"_L1).toString(), u"17"_s);
        QCOMPARE(results[0].value("tileId"_L1).toString(), u"B"_s);
        QCOMPARE(results[1].value("requestId"_L1).toString(), u"slow"_s);
        QCOMPARE(
            peer->frames.last(),
            j("{'type':'result','requestId':'slow','tileId':'A','status':'success','message':'done A'}"));
    }

    void runAnswerForAClosedConnectionIsDropped() {
        Fixture f;
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(j("{'type':'run','requestId':'1','tile':{'id':'A'}}"));
        QTRY_COMPARE(f.recorder.gate.started.size(), 1);
        peer->close();
        QTRY_COMPARE(f.server->connectionCount(), 0);
        f.recorder.gate.release(u"A"_s);  // the answer finds no connection and goes nowhere
        QTest::qWait(10);
        QCOMPARE(f.server->connectionCount(), 0);
    }

    void iconAnswers_data() {
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        QTest::addColumn<QString>("frame");
        QTest::newRow("found")
            << std::optional<QByteArray>("PNG\x01")
            << j("{'type':'appIconResult','requestId':'9_icon','appPath':'C:/a.lnk','iconBytes':'UE5HAQ=='}");
        QTest::newRow("none")
            << std::optional<QByteArray>()
            << j("{'type':'appIconResult','requestId':'9_icon','appPath':'C:/a.lnk','iconBytes':null}");
    }
    void iconAnswers() {
        QFETCH(std::optional<QByteArray>, bytes);
        QFETCH(QString, frame);
        Fixture f;
        f.recorder.icon = bytes;
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(j("{'type':'getAppIcon','requestId':'9_icon','appPath':'C:/a.lnk'}"));
        QVERIFY(!peer->waitForType(u"appIconResult"_s).isEmpty());
        QCOMPARE(peer->frames.last(), frame);
    }

    void remoteInputArrivesTyped() {
        Fixture f;
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(j("{'type':'remoteClick','x':0.25,'y':0.75,'button':1}"));
        peer->send(j("{'type':'remoteShortcut','shortcut':'lock_screen'}"));
        QVERIFY(peer->roundTrip());
        QCOMPARE(f.recorder.inputs.size(), 2);
        QCOMPARE(f.recorder.inputs[0].x, 0.25);
        QCOMPARE(f.recorder.inputs[0].button, 1);
        QCOMPARE(f.recorder.inputs[1].shortcut, u"lock_screen"_s);
    }

    void malformedFramesLeaveTheConnectionOpen_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("binary");
        QTest::newRow("not JSON") << u"hello"_s << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a list") << j("[{'type':'ping'}]") << false;
        QTest::newRow("a number") << u"42"_s << false;
        QTest::newRow("cut off") << j("{'type':'run','requestId':") << false;
        QTest::newRow("no type") << j("{'requestId':'1'}") << false;
        QTest::newRow("type not a text") << j("{'type':['run']}") << false;
        QTest::newRow("unknown type") << j("{'type':'format'}") << false;
        QTest::newRow("a computer's message") << j("{'type':'deckSync','decks':[]}") << false;
        QTest::newRow("tile not an object") << j("{'type':'run','requestId':'1','tile':'t'}") << false;
        QTest::newRow("device not an object") << j("{'type':'pair','code':'1','device':[]}") << false;
        QTest::newRow("click button a text") << j("{'type':'remoteClick','button':'1'}") << false;
        QTest::newRow("move x a boolean") << j("{'type':'remoteMoveRelative','dx':true}") << false;
        QTest::newRow("deep nesting") << QString(u"["_s.repeated(5000) + u"]"_s.repeated(5000)) << false;
        QTest::newRow("binary frame") << j("{'type':'requestSync'}") << true;
    }
    void malformedFramesLeaveTheConnectionOpen() {
        QFETCH(QString, frame);
        QFETCH(bool, binary);
        Fixture f;
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        const QStringList callsBefore = f.recorder.calls;
        if (binary) {
            peer->sendBinary(frame.toUtf8());
        } else {
            peer->send(frame);
        }
        QVERIFY(peer->roundTrip());
        QVERIFY(peer->isOpen());
        QCOMPARE(f.recorder.calls, callsBefore);
        QCOMPARE(peer->messages.size(), 3);  // hello, pairResult, pong
    }

    void broadcastReachesEveryPairedPhoneOnly() {
        Fixture f;
        auto first = f.pairedPeer();
        auto second = f.pairedPeer();
        auto unpaired = f.connect();
        QVERIFY(first && second && unpaired);
        f.server->broadcast(j("{'type':'forceDeck','deckId':'d2'}"));
        QVERIFY(!first->waitForType(u"forceDeck"_s).isEmpty());
        QVERIFY(!second->waitForType(u"forceDeck"_s).isEmpty());
        QVERIFY(unpaired->roundTrip());
        QVERIFY(unpaired->ofType(u"forceDeck"_s).isEmpty());

        const QList<MacServer::ConnectionId> ids = f.server->connections();
        QCOMPARE(ids.size(), 3);
        f.server->sendTo(ids[2], j("{'type':'screenShareStopped'}"));
        QVERIFY(!unpaired->waitForType(u"screenShareStopped"_s).isEmpty());
        QVERIFY(first->roundTrip());
        QVERIFY(first->ofType(u"screenShareStopped"_s).isEmpty());
    }

    void connectionChangesFollowTheConnections() {
        Fixture f;
        auto first = f.pairedPeer();
        auto second = f.pairedPeer();
        auto unpaired = f.connect();
        QVERIFY(first && second && unpaired);
        using Change = std::pair<bool, std::optional<QString>>;
        QCOMPARE(f.recorder.connectionChanges, (QList<Change>{{true, u"Pixel"_s}, {true, u"Pixel"_s}}));

        first->close();
        unpaired->close();
        QTRY_COMPARE(f.server->connectionCount(), 1);
        QCOMPARE(f.recorder.connectionChanges.size(), 2);  // others remain: nothing to report
        second->close();
        QTRY_COMPARE(f.recorder.connectionChanges.size(), 3);
        QCOMPARE(f.recorder.connectionChanges.last(), (Change{false, std::nullopt}));
        QCOMPARE(f.server->connectionCount(), 0);
    }

    void portFallsBackAndFailsWhenNothingBinds() {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        Recorder recorder;
        MacServer server(std::nullopt, u"Desk PC"_s, recorder.callbacks());
        QCOMPARE(server.port(), MacServer::kDefaultPort);
        const std::optional<quint16> port = server.start({taken.serverPort(), 0}, QHostAddress::LocalHost);
        QVERIFY(port && *port != 0 && *port != taken.serverPort());
        QCOMPARE(server.port(), *port);
        WsPeer peer;
        QVERIFY(peer.open(*port));

        QTcpServer alsoTaken;
        QVERIFY(alsoTaken.listen(QHostAddress::LocalHost, 0));
        MacServer blocked(std::nullopt, u"Desk PC"_s, recorder.callbacks());
        QVERIFY(!blocked.start({taken.serverPort(), alsoTaken.serverPort()}, QHostAddress::LocalHost));
        QCOMPARE(blocked.errorString(), u"Could not bind a port for Corvanta"_s);
        QVERIFY(!blocked.isListening());
    }

    // The cap holds: a newcomer takes the place of the oldest connection that got nowhere.
    void unpairedConnectionsAreCapped() {
        MacServer::Limits limits;
        limits.unpairedConnections = 2;
        Fixture f(limits);
        auto a = f.connect();
        auto b = f.connect();
        QVERIFY(a && b);
        auto third = f.connect();
        QVERIFY(third);
        QTRY_VERIFY(a->closed);
        QCOMPARE(a->socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QVERIFY(b->isOpen());
        QCOMPARE(f.server->connectionCount(), 2);

        // A phone that pairs frees its place.
        b->send(kPair);
        QVERIFY(!b->waitForType(u"pairResult"_s).isEmpty());
        auto c = f.connect();
        QVERIFY(c);
        QCOMPARE(f.server->connectionCount(), 3);
        QVERIFY(third->isOpen());
    }

    // An unpaired connection lives a fixed time from its opening: pings do not keep it open.
    void unpairedConnectionsCloseAfterTheirLifetime() {
        MacServer::Limits limits;
        limits.unpairedLifetime = std::chrono::milliseconds(600);
        Fixture f(limits);
        auto paired = f.pairedPeer();
        auto pinging = f.connect();
        QVERIFY(paired && pinging);
        QVERIFY(QTest::qWaitFor(
            [&] {
                pinging->send(u"{\"type\":\"ping\"}"_s);
                return pinging->closed;
            },
            5000));
        QCOMPARE(pinging->socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QTest::qWait(700);
        QVERIFY(paired->roundTrip());
        QCOMPARE(f.server->connectionCount(), 1);
    }

    // Before pairing a message may be 64 KiB (a pairing request is a few hundred bytes); a larger
    // one closes the connection with 1009. Paired connections take the full size.
    void unpairedConnectionsTakeOnlySmallMessages() {
        Fixture f;
        auto stranger = f.connect();
        auto paired = f.pairedPeer();
        QVERIFY(stranger && paired);
        stranger->send(j("{'type':'ping','pad':'") + QString(60 * 1024, u'x') + j("'}"));
        QVERIFY(stranger->roundTrip());
        stranger->send(j("{'type':'ping','pad':'") + QString(70 * 1024, u'x') + j("'}"));
        QTRY_VERIFY(stranger->closed);
        QCOMPARE(stranger->socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

        paired->send(j("{'type':'remoteText','text':'") + QString(1024 * 1024, u'x') + j("'}"));
        QVERIFY(paired->roundTrip());
        QCOMPARE(f.recorder.inputs.size(), 1);
    }

    // One address cannot take every unpaired place or every head slot: a phone at another address
    // still gets in while it holds all it may.
    void onePeerCannotTakeEveryPlace() {
        MacServer::Limits limits;
        limits.unpairedPerAddress = 2;
        Fixture f(limits);
        const QHostAddress guesser(u"127.0.0.2"_s);
        // Upgrades from the same address: two are let in, the third is refused.
        QTcpSocket first, second, third;
        QVERIFY(upgradeFrom(first, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 101"));
        QVERIFY(upgradeFrom(second, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 101"));
        QVERIFY(upgradeFrom(third, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 503"));

        std::vector<std::unique_ptr<QTcpSocket>> idleHeads;
        for (int i = 0; i < 70; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QVERIFY(socket->bind(guesser, 0));
            socket->connectToHost(QHostAddress::LocalHost, f.port);
            idleHeads.push_back(std::move(socket));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(idleHeads.begin(), idleHeads.end(), [](const auto& socket) {
                    return socket->state() != QAbstractSocket::ConnectingState;
                });
            },
            10000));
        QTest::qWait(100);  // every idle connection has been accepted

        auto phone = f.pairedPeer();
        QVERIFY(phone);
        QVERIFY(phone->roundTrip());
    }

    // A crowd of addresses that keeps every unpaired place taken, refilling each one it loses at
    // once, does not keep a phone from pairing.
    void aPhonePairsWhileACrowdRefills() {
        Fixture f;
        ConnectionCrowd crowd(f.port, 8, 4);
        crowd.start();
        QTRY_COMPARE_WITH_TIMEOUT(crowd.open(), 32, 10000);
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto phone = f.pairedPeer();
            QVERIFY(phone);
            QVERIFY(phone->roundTrip());
        }
        QVERIFY(crowd.upgrades() > 32);  // it did refill
    }

    // Who gives up a place: the oldest connection of the address that holds the most, the newcomer
    // counted with its own. A newcomer from an address at its own limit is refused, and an address
    // that keeps coming and going cannot push out a connection alone on its address.
    void aNewcomerTakesThePlaceOfTheMostCrowdedAddress() {
        MacServer::Limits limits;
        limits.unpairedConnections = 4;
        limits.unpairedPerAddress = 2;
        limits.unpairedFirstWord = std::chrono::minutes(1);
        Fixture f(limits);
        auto lone = f.connect();  // 127.0.0.1
        QVERIFY(lone);
        QTcpSocket crowdOld, crowdNew, other;
        QVERIFY(upgradeFrom(crowdOld, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 101"));
        QVERIFY(upgradeFrom(crowdNew, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 101"));
        QVERIFY(upgradeFrom(other, u"127.0.0.3"_s, f.port).startsWith("HTTP/1.1 101"));
        QTRY_COMPARE(f.server->connectionCount(), 4);

        QTcpSocket refused;
        QVERIFY(upgradeFrom(refused, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 503"));
        QTcpSocket newcomer;
        QVERIFY(upgradeFrom(newcomer, u"127.0.0.3"_s, f.port).startsWith("HTTP/1.1 101"));
        QTRY_COMPARE(crowdOld.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(f.server->connectionCount(), 4);

        for (int i = 0; i < 10; ++i) {
            QTcpSocket churn;
            QVERIFY(upgradeFrom(churn, u"127.0.0.2"_s, f.port).startsWith("HTTP/1.1 101"));
            churn.abort();
            QTRY_VERIFY(f.server->connectionCount() < 4);
        }
        QVERIFY(lone->roundTrip());
        QCOMPARE(other.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(newcomer.state(), QAbstractSocket::ConnectedState);
    }

    // A connection that has said nothing within its first moments is closed; one that spoke stays.
    void silentNewcomersAreClosed() {
        MacServer::Limits limits;
        limits.unpairedFirstWord = std::chrono::milliseconds(300);
        Fixture f(limits);
        auto silent = f.connect();
        auto speaking = f.connect();
        QVERIFY(silent && speaking);
        QVERIFY(speaking->roundTrip());
        QTRY_VERIFY(silent->closed);
        QCOMPARE(silent->socket().closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QTest::qWait(100);
        QVERIFY(speaking->roundTrip());
        QCOMPARE(f.server->connectionCount(), 1);
    }

    void oversizedMessagesCloseTheConnection() {
        MacServer::Limits limits;
        limits.messageBytes = 4096;
        Fixture f(limits);
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(j("{'type':'remoteText','text':'") + QString(3000, u'x') + j("'}"));
        QVERIFY(peer->roundTrip());
        QCOMPARE(f.recorder.inputs.size(), 1);
        peer->send(j("{'type':'remoteText','text':'") + QString(5000, u'x') + j("'}"));
        QTRY_VERIFY(peer->closed);
        QCOMPARE(f.recorder.inputs.size(), 1);
    }

    void stopClosesEveryConnectionAndTheListener() {
        Fixture f;
        auto paired = f.pairedPeer();
        auto unpaired = f.connect();
        QVERIFY(paired && unpaired);
        const QList<MacServer::ConnectionId> ids = f.server->connections();
        QCoro::waitFor(f.server->stop());
        QCOMPARE(f.server->connectionCount(), 0);
        QVERIFY(!f.server->isListening());
        QTRY_VERIFY(paired->closed && unpaired->closed);
        f.server->sendTo(ids[0], u"{}"_s);  // a closed connection: ignored
        f.server->broadcast(u"{}"_s);
        // Stopping is not the phones leaving: the owner sets the state itself.
        QCOMPARE(f.recorder.connectionChanges.size(), 1);
        WsPeer late;
        QVERIFY(!late.open(f.port));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestMacServer)
#include "tst_mac_server.moc"
