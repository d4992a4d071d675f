#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "remote/mjpeg_stream_client.h"
#include "remote/mjpeg_stream_server.h"
#include "support/test_registry.h"

using corvanta::remote::MjpegStreamClient;
using corvanta::remote::MjpegStreamServer;

class TstMjpegStreamClient : public QObject {
    Q_OBJECT

private slots:
    // Frames come out as the server published them; a server that closes has ended the stream.
    void readsFramesUntilTheServerCloses() {
        MjpegStreamServer server([](const QHostAddress&) { return true; });
        const auto port = server.listen(QHostAddress::LocalHost);
        QVERIFY(port);
        MjpegStreamClient client;
        QSignalSpy responded(&client, &MjpegStreamClient::responded);
        QSignalSpy frames(&client, &MjpegStreamClient::frameReceived);
        QSignalSpy ended(&client, &MjpegStreamClient::ended);
        client.open(QUrl(QStringLiteral("http://127.0.0.1:%1/stream").arg(*port)));
        QVERIFY(QTest::qWaitFor([&] { return server.viewerCount() == 1; }));
        // One at a time: the server keeps only the newest frame for a viewer still busy.
        server.publish("\xff\xd8one\xff\xd9");
        QVERIFY(QTest::qWaitFor([&] { return frames.size() == 1; }));
        server.publish("\xff\xd8two\xff\xd9");
        QVERIFY(QTest::qWaitFor([&] { return frames.size() == 2; }));
        QCOMPARE(responded.value(0).value(0).toInt(), 200);
        QCOMPARE(frames.value(1).value(0).toByteArray(), QByteArray("\xff\xd8two\xff\xd9"));

        server.close();
        QVERIFY(ended.wait());
        QVERIFY(!client.isOpen());
    }

    // A server that takes the connection and never answers is given up after the connect limit,
    // with the address in the text.
    void silentServerTimesOut() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        MjpegStreamClient::Options options;
        options.connectTimeout = std::chrono::milliseconds(200);
        MjpegStreamClient client(options);
        QSignalSpy failed(&client, &MjpegStreamClient::connectFailed);
        client.open(QUrl(QStringLiteral("http://127.0.0.1:%1/stream").arg(silent.serverPort())));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.value(0).value(0).toString(),
                 QStringLiteral("Connection timed out (127.0.0.1:%1)").arg(silent.serverPort()));
    }

    // After close() nothing more is reported for that request, whatever the server does.
    void closedRequestReportsNothing() {
        MjpegStreamServer server([](const QHostAddress&) { return true; });
        const auto port = server.listen(QHostAddress::LocalHost);
        QVERIFY(port);
        MjpegStreamClient client;
        QSignalSpy frames(&client, &MjpegStreamClient::frameReceived);
        QSignalSpy ended(&client, &MjpegStreamClient::ended);
        client.open(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(*port)));
        QVERIFY(QTest::qWaitFor([&] { return server.viewerCount() == 1; }));
        client.close();
        server.publish("\xff\xd8late\xff\xd9");
        server.close();
        QTest::qWait(100);
        QVERIFY(frames.isEmpty());
        QVERIFY(ended.isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstMjpegStreamClient)
#include "tst_mjpeg_stream_client.moc"
