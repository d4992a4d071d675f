#include <algorithm>

#include <QSignalSpy>
#include <QTest>

#include "remote/mjpeg_stream_server.h"
#include "remote/stream_viewer.h"
#include "support/remote_stream_client.h"
#include "support/test_registry.h"

using corvanta::remote::MjpegStreamServer;
using corvanta::remote::StreamViewer;

namespace {

const QHostAddress kPaired{QStringLiteral("127.0.0.1")};
const QHostAddress kStranger{QStringLiteral("127.0.0.2")};

const QHostAddress kOtherPaired{QStringLiteral("127.0.0.3")};

MjpegStreamServer::Limits quickChecks() {
    MjpegStreamServer::Limits limits;
    limits.recheck = std::chrono::milliseconds(50);
    limits.stalledViewer = std::chrono::milliseconds(500);
    return limits;
}

// A server that lets the addresses in `paired` watch (127.0.0.1 and 127.0.0.3 at first).
struct ServerFixture {
    QList<QHostAddress> paired{kPaired, kOtherPaired};
    MjpegStreamServer server;
    quint16 port = 0;

    explicit ServerFixture(MjpegStreamServer::Limits limits = {})
        : server([this](const QHostAddress& peer) { return paired.contains(peer); }, limits) {
        const auto bound = server.listen(QHostAddress::LocalHost);
        if (!bound) qFatal("no loopback port");
        port = *bound;
    }
    // A viewer whose request has been taken in.
    std::unique_ptr<StreamClient> viewer(const QByteArray& method = "GET", const QByteArray& path = "/stream",
                                         const QHostAddress& from = kPaired) {
        auto client = std::make_unique<StreamClient>();
        const int before = server.viewerCount();
        if (!client->request(port, method, path, from)) return nullptr;
        if (!QTest::qWaitFor([&] { return server.viewerCount() > before; }, 5000)) return nullptr;
        return client;
    }
};

}  // namespace

class TstMjpegStreamServer : public QObject {
    Q_OBJECT

private slots:
    void streamBytesAreExact() {
        ServerFixture f;
        auto client = f.viewer();
        QVERIFY(client);
        f.server.publish("\xff\xd8jpeg\xff\xd9");
        QVERIFY(client->waitForFrames(1));
        f.server.publish({});
        QVERIFY(client->waitForFrames(2));
        f.server.publish("--CorvantaFrame\r\n");  // frame bytes are never looked into
        QVERIFY(client->waitForFrames(3));

        const QByteArray expected =
            "HTTP/1.1 200 OK\r\n"
            "Content-Type: multipart/x-mixed-replace; boundary=CorvantaFrame\r\n"
            "Cache-Control: no-cache\r\n"
            "Connection: keep-alive\r\n"
            "\r\n"
            "--CorvantaFrame\r\nContent-Type: image/jpeg\r\nContent-Length: 8\r\n\r\n\xff\xd8jpeg\xff\xd9\r\n"
            "--CorvantaFrame\r\nContent-Type: image/jpeg\r\nContent-Length: 0\r\n\r\n\r\n"
            "--CorvantaFrame\r\nContent-Type: image/jpeg\r\nContent-Length: 17\r\n\r\n"
            "--CorvantaFrame\r\n\r\n";
        QCOMPARE(client->received, expected);
    }

    void anyMethodAndPathGetsTheStream_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("stream") << QByteArray("GET") << QByteArray("/stream");
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/");
        QTest::newRow("query") << QByteArray("GET") << QByteArray("/x/y?z=1");
        QTest::newRow("post") << QByteArray("POST") << QByteArray("/anything");
    }
    void anyMethodAndPathGetsTheStream() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        ServerFixture f;
        auto client = f.viewer(method, path);
        QVERIFY(client);
        f.server.publish("frame");
        QVERIFY(client->waitForFrames(1));
        QVERIFY(client->head().startsWith("HTTP/1.1 200 OK\r\n"));
        QCOMPARE(client->frames(), QList<QByteArray>{"frame"});
    }

    void headRequestGetsTheHeadOnly() {
        ServerFixture f;
        StreamClient client;
        QVERIFY(client.request(f.port, "HEAD", "/stream"));
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
        f.server.publish("frame");
        QCOMPARE(client.received, StreamViewer::responseHead());
        QCOMPARE(f.server.viewerCount(), 0);
    }

    void viewerSeesOnlyLaterFrames() {
        ServerFixture f;
        f.server.publish("before anyone watched");
        auto client = f.viewer();
        QVERIFY(client);
        f.server.publish("after");
        QVERIFY(client->waitForFrames(1));
        QTest::qWait(50);
        QCOMPARE(client->frames(), QList<QByteArray>{"after"});
    }

    // Refused as it connects: no answer, and no head slot taken while it would have sent its head.
    void peerThatMayNotWatchIsRefused() {
        ServerFixture f;
        StreamClient stranger;
        QVERIFY(stranger.request(f.port, "GET", "/stream", kStranger));
        QVERIFY(stranger.waitForClose());
        QVERIFY(stranger.received.isEmpty());
        QCOMPARE(f.server.viewerCount(), 0);
        f.server.publish("secret screen");
        QVERIFY(!stranger.received.contains("secret"));
    }

    // Connections that never send their head, from a stranger or from one paired address, cannot
    // take the head slots a phone at another address needs.
    void idleConnectionsLeaveRoomForOtherPeers_data() {
        QTest::addColumn<QHostAddress>("idleFrom");
        QTest::newRow("a stranger") << kStranger;
        QTest::newRow("another paired address") << kOtherPaired;
    }
    void idleConnectionsLeaveRoomForOtherPeers() {
        QFETCH(QHostAddress, idleFrom);
        ServerFixture f;
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 70; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QVERIFY(socket->bind(idleFrom, 0));
            socket->connectToHost(QHostAddress::LocalHost, f.port);
            idle.push_back(std::move(socket));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(idle.begin(), idle.end(), [](const auto& socket) {
                    return socket->state() != QAbstractSocket::ConnectingState;
                });
            },
            10000));
        QTest::qWait(100);  // every idle connection has been accepted
        auto phone = f.viewer();
        QVERIFY(phone);
        f.server.publish("\xff\xd8screen");
        QVERIFY(phone->waitForFrames(1));
    }

    // Viewers are checked after they connected too: the phone's pairing ended, too many viewers from
    // one address, a viewer that has taken nothing for a while.
    void viewerOfAPeerThatMayNoLongerWatchIsClosed() {
        ServerFixture f(quickChecks());
        auto leaving = f.viewer();
        auto staying = f.viewer("GET", "/stream", kOtherPaired);
        QVERIFY(leaving && staying);
        f.paired.removeOne(kPaired);  // its last paired connection closed
        QVERIFY(leaving->waitForClose(5000));
        QCOMPARE(f.server.viewerCount(), 1);
        f.server.publish("\xff\xd8still watched");
        QVERIFY(staying->waitForFrames(1));
    }

    void viewersPerAddressAreCapped() {
        ServerFixture f;
        std::vector<std::unique_ptr<StreamClient>> viewers;
        for (int i = 0; i < 4; ++i) {
            viewers.push_back(f.viewer());
            QVERIFY(viewers.back());
        }
        StreamClient fifth;
        QVERIFY(fifth.request(f.port));
        QVERIFY(fifth.waitForClose());
        QVERIFY(fifth.received.startsWith("HTTP/1.1 503 Service Unavailable\r\n"));
        QVERIFY(f.viewer("GET", "/stream", kOtherPaired));  // another address is not affected
        QCOMPARE(f.server.viewerCount(), 5);
    }

    void viewerThatTakesNoFrameIsClosed() {
        ServerFixture f(quickChecks());
        StreamClient stalled;
        stalled.socket.setReadBufferSize(1024);
        QVERIFY(stalled.request(f.port));
        QObject::disconnect(&stalled.socket, &QTcpSocket::readyRead, nullptr, nullptr);  // never reads
        QVERIFY(QTest::qWaitFor([&] { return f.server.viewerCount() == 1; }, 5000));
        auto reader = f.viewer("GET", "/stream", kOtherPaired);
        QVERIFY(reader);
        QTest::qWait(700);  // no frames at all is no stall: both stay
        QCOMPARE(f.server.viewerCount(), 2);

        const QByteArray frame = "\xff\xd8" + QByteArray(1024 * 1024, 'f');
        QVERIFY(QTest::qWaitFor(
            [&] {
                f.server.publish(frame);
                return f.server.viewerCount() == 1;
            },
            10000));
        // The stalled client never reads, so it cannot notice the close itself; the server has let it go.
        QCOMPARE(f.server.viewers().first()->peerAddress(), kOtherPaired);
        QCOMPARE(reader->socket.state(), QAbstractSocket::ConnectedState);
    }

    void whatIsNotARequestIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01 not http\r\n\r\n") << QByteArray("400");
        QTest::newRow("huge head") << ("GET / HTTP/1.1\r\nX: " + QByteArray(17 * 1024, 'a'))
                                   << QByteArray("431");
    }
    void whatIsNotARequestIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, status);
        ServerFixture f;
        QTcpSocket socket;
        QByteArray received;
        connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, f.port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(bytes);
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
        QVERIFY2(received.startsWith(QByteArray(QByteArray("HTTP/1.1 ") + status)), received.constData());
        QCOMPARE(f.server.viewerCount(), 0);
    }

    // A viewer that stops reading keeps only the newest frames waiting; the others get every frame.
    void stalledViewerNeitherSlowsOthersNorGrows() {
        ServerFixture f;
        StreamClient stalled;
        stalled.socket.setReadBufferSize(1024);
        QVERIFY(stalled.request(f.port));
        QObject::disconnect(&stalled.socket, &QTcpSocket::readyRead, nullptr, nullptr);  // never reads
        QVERIFY(QTest::qWaitFor([&] { return f.server.viewerCount() == 1; }, 5000));
        auto reader = f.viewer();
        QVERIFY(reader);
        StreamViewer* stalledViewer = f.server.viewers().first();

        const qsizetype frameBytes = 512 * 1024;
        QList<QByteArray> sent;
        for (int n = 0; n < 40; ++n) {
            QByteArray frame(frameBytes, char('a' + n % 26));
            frame.prepend(QByteArray::number(n));
            sent.append(frame);
            f.server.publish(frame);
            QVERIFY(reader->waitForFrames(n + 1));
            QVERIFY(stalledViewer->queuedFrames() <= 2);
        }
        QCOMPARE(reader->frames(), sent);
        QVERIFY(stalledViewer->droppedFrames() > 0);
        // What the stalled viewer holds: the frame in the socket's buffer and at most two waiting.
        QTcpSocket* stalledSocket = stalledViewer->findChild<QTcpSocket*>();
        QVERIFY(stalledSocket);
        QVERIFY(stalledSocket->bytesToWrite() <= frameBytes + 1024);
    }

    void closeEndsEveryResponse() {
        ServerFixture f;
        auto first = f.viewer();
        auto second = f.viewer();
        QVERIFY(first && second);
        f.server.close();
        QVERIFY(first->waitForClose());
        QVERIFY(second->waitForClose());
        QCOMPARE(f.server.viewerCount(), 0);
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, f.port);
        QVERIFY(!late.waitForConnected(2000));
    }

    void viewerThatLeavesIsForgotten() {
        ServerFixture f;
        auto client = f.viewer();
        QVERIFY(client);
        client->socket.abort();
        f.server.publish("frame");  // the write may be what notices the peer has gone
        QVERIFY(QTest::qWaitFor(
            [&] {
                f.server.publish("frame");
                return f.server.viewerCount() == 0;
            },
            5000));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstMjpegStreamServer)
#include "tst_mjpeg_stream_server.moc"
