#include <QTest>

#include "remote/mjpeg_body_reader.h"
#include "remote/mjpeg_stream_server.h"
#include "support/remote_stream_client.h"
#include "support/test_registry.h"

using corvanta::remote::MjpegBodyReader;
using corvanta::remote::MjpegStreamServer;

namespace {

// Two frames whose bytes hold what a naive reader trips over: a blank line, a boundary line and a
// "Content-Length" inside the picture.
const QByteArray kFirst =
    QByteArray("\xff\xd8\r\n\r\n--CorvantaFrame\r\nContent-Length: 3\r\n\r\n\xff\xd9", 51);
const QByteArray kSecond = QByteArray("\xff\xd8") + QByteArray(700, 'p') + QByteArray("\xff\xd9");

// The body exactly as the stream server sends it to a viewer.
QByteArray realBody(const QList<QByteArray>& frames) {
    MjpegStreamServer server([](const QHostAddress&) { return true; });
    const auto port = server.listen(QHostAddress::LocalHost);
    if (!port) qFatal("no loopback port");
    StreamClient client;
    if (!client.request(*port) || !QTest::qWaitFor([&] { return server.viewerCount() == 1; }))
        qFatal("no viewer");
    for (const QByteArray& frame : frames) {
        server.publish(frame);
        if (!client.waitForFrames(int(client.frames().size()) + 1)) qFatal("frame not received");
    }
    return client.received.mid(client.head().size());
}

QList<QByteArray> readInChunks(MjpegBodyReader& reader, QByteArrayView body, qsizetype chunk) {
    QList<QByteArray> frames;
    for (qsizetype at = 0; at < body.size(); at += chunk)
        frames += reader.append(body.sliced(at).first(qMin(chunk, body.size() - at)));
    return frames;
}

}  // namespace

class TstMjpegBodyReader : public QObject {
    Q_OBJECT

private slots:
    // Wherever the body is cut (inside a header, the blank line, a picture, between parts) the same
    // two frames come out, and nothing is held back once they are complete.
    void everyCutOfTheRealStreamGivesBothFrames() {
        const QByteArray body = realBody({kFirst, kSecond});
        const QList<QByteArray> expected{kFirst, kSecond};
        for (qsizetype cut = 0; cut <= body.size(); ++cut) {
            MjpegBodyReader reader;
            QList<QByteArray> frames = reader.append(QByteArrayView(body).first(cut));
            frames += reader.append(QByteArrayView(body).sliced(cut));
            QCOMPARE(frames, expected);
        }
        MjpegBodyReader byteByByte;
        QCOMPARE(readInChunks(byteByByte, body, 1), expected);
        QCOMPARE(byteByByte.pendingBytes(), 2);  // the CR LF after the last frame, waiting for a header
    }

    void headerVariants_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<int>("skipped");
        QTest::newRow("lower case, no blank")
            << QByteArray("--x\r\ncontent-length:3\r\n\r\nabc\r\n") << QList<QByteArray>{"abc"} << 0;
        QTest::newRow("empty frame") << QByteArray("Content-Length: 0\r\n\r\nContent-Length: 2\r\n\r\nok")
                                     << QList<QByteArray>{"", "ok"} << 0;
        QTest::newRow("missing length: header dropped, next part read")
            << QByteArray("--x\r\nContent-Type: image/jpeg\r\n\r\nJPEG\r\n--x\r\nContent-Length: 2\r\n\r\nok")
            << QList<QByteArray>{"ok"} << 1;
        QTest::newRow("length beyond any frame is skipped")
            << QByteArray("Content-Length: 99999999999999999999999\r\n\r\nxx\r\nContent-Length: 2\r\n\r\nok")
            << QList<QByteArray>{"ok"} << 1;
        // A length that lies short gives a cut frame; the rest of the picture reads as header text,
        // and the next part is found again by its own length line.
        QTest::newRow("length lies short")
            << QByteArray("Content-Length: 2\r\n\r\nabcdef\r\n--x\r\nContent-Length: 2\r\n\r\nok")
            << QList<QByteArray>{"ab", "ok"} << 0;
        // One that lies long swallows the next part; the part after it is read again.
        QTest::newRow("length lies long") << QByteArray(
                                                 "Content-Length: 12\r\n\r\nab\r\n--x\r\nContent-Length: "
                                                 "2\r\n\r\nno\r\n--x\r\nContent-Length: 2\r\n\r\nok")
                                          << QList<QByteArray>{"ab\r\n--x\r\nCon", "ok"} << 1;
    }

    void headerVariants() {
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(int, skipped);
        for (const qsizetype chunk : {qsizetype(1), qsizetype(5), body.size()}) {
            MjpegBodyReader reader;
            QCOMPARE(readInChunks(reader, body, chunk), frames);
            QCOMPARE(reader.skippedHeaders(), skipped);
        }
    }

    // A stream that never sends a blank line, or announces a frame that never completes, holds no
    // more than the limits, however long it goes on; a proper part after it is still read.
    void endlessStreamStaysBounded() {
        MjpegBodyReader::Limits limits;
        limits.maxHeaderBytes = 1024;
        limits.maxFrameBytes = 64 * 1024;
        MjpegBodyReader noBlankLine(limits);
        const QByteArray noise(4096, '\n');
        for (int i = 0; i < 2000; ++i) {
            QVERIFY(noBlankLine.append(noise).isEmpty());
            QVERIFY(noBlankLine.pendingBytes() <= limits.maxHeaderBytes);
        }
        QCOMPARE(noBlankLine.append("\r\nContent-Length: 2\r\n\r\nok"), QList<QByteArray>{"ok"});

        MjpegBodyReader hugeFrame(limits);
        QVERIFY(hugeFrame.append("Content-Length: 65536\r\n\r\n").isEmpty());
        QList<QByteArray> frames;
        for (int i = 0; i < 2000; ++i) {
            frames += hugeFrame.append(noise);
            QVERIFY(hugeFrame.pendingBytes() <= limits.maxFrameBytes + limits.maxHeaderBytes);
        }
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().size(), 65536);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstMjpegBodyReader)
#include "tst_mjpeg_body_reader.moc"
