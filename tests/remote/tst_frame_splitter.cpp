#include <QTest>
#include <QtEndian>

#include "remote/frame_splitter.h"
#include "support/test_registry.h"

using corvanta::remote::FrameSplitter;
using namespace Qt::StringLiterals;

namespace {

QByteArray framed(const QByteArray& payload) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), length.data());
    return length + payload;
}

// A payload as the capture process writes it: a JPEG begins with its start marker.
QByteArray jpeg(const QByteArray& body) {
    return "\xff\xd8" + body;
}

}  // namespace

class TstFrameSplitter : public QObject {
    Q_OBJECT

private slots:
    // Every place a cut can fall (inside a length, inside a picture, between frames) gives the frames
    // of the whole output, in order; an empty frame included.
    void everySingleCutGivesTheSameFrames() {
        const QList<QByteArray> payloads{
            "\xff\xd8 first picture \xff\xd9", {}, jpeg(QByteArray(300, 'x')), jpeg("last")};
        QByteArray output;
        for (const QByteArray& payload : payloads) output += framed(payload);

        for (qsizetype cut = 0; cut <= output.size(); ++cut) {
            FrameSplitter splitter;
            QList<QByteArray> frames = splitter.append(QByteArrayView(output).first(cut));
            frames += splitter.append(QByteArrayView(output).sliced(cut));
            QCOMPARE(frames, payloads);
            QCOMPARE(splitter.pendingBytes(), 0);
        }
    }

    void byteByByteAndTwoFramesInOneChunk() {
        const QByteArray output = framed(jpeg("one")) + framed(jpeg("two"));
        FrameSplitter byByte;
        QList<QByteArray> frames;
        for (const char byte : output) frames += byByte.append(QByteArrayView(&byte, 1));
        QCOMPARE(frames, (QList<QByteArray>{jpeg("one"), jpeg("two")}));

        FrameSplitter whole;
        QCOMPARE(whole.append(output), (QList<QByteArray>{jpeg("one"), jpeg("two")}));
    }

    // A frame still arriving is held back, and the length is read as unsigned big-endian.
    void incompleteFrameWaitsForItsRest() {
        const QByteArray big = jpeg(QByteArray(0x01'02'01, 'j'));
        const QByteArray output = framed(big);
        QCOMPARE(output.left(4), QByteArray("\x00\x01\x02\x03", 4));
        FrameSplitter splitter;
        QVERIFY(splitter.append(output.left(output.size() - 1)).isEmpty());
        QCOMPARE(splitter.pendingBytes(), output.size() - 1);
        QCOMPARE(splitter.append(output.right(1)), QList<QByteArray>{big});
    }

    // Output that is not the frame format stops the splitter before it holds more than the limit:
    // the frames that came before it are kept, nothing after it is believed, and a reset (a new
    // capture process) starts clean. Fed whole and byte by byte, since the checks fall at cuts.
    void outputThatIsNotFramesIsRefused_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("framesBefore");
        QTest::addColumn<QString>("fault");
        const QByteArray good = framed(jpeg("good"));
        QTest::newRow("a text line before the frames")
            << ("WARNING: screen capture is slow\r\n" + good) << 0
            << u"a frame length of 1463898702 bytes is over the limit of 1048576"_s;
        QTest::newRow("a length over the limit")
            << (good + framed(jpeg(QByteArray(1048575, 'j')))) << 1
            << u"a frame length of 1048577 bytes is over the limit of 1048576"_s;
        QTest::newRow("a frame that is not a JPEG") << (good + framed("PNG picture") + good) << 1
                                                    << u"a frame of 11 bytes does not start as a JPEG"_s;
        QTest::newRow("a one-byte frame")
            << (good + framed("\xff") + good) << 1 << u"a frame of 1 bytes does not start as a JPEG"_s;
    }
    void outputThatIsNotFramesIsRefused() {
        QFETCH(QByteArray, output);
        QFETCH(int, framesBefore);
        QFETCH(QString, fault);
        constexpr quint32 limit = 1024 * 1024;
        const QList<QByteArray> before(framesBefore, jpeg("good"));

        FrameSplitter whole(limit);
        QCOMPARE(whole.append(output), before);
        QVERIFY(whole.failed());
        QCOMPARE(whole.fault(), fault);
        QVERIFY(whole.append(framed(jpeg("later"))).isEmpty());
        QCOMPARE(whole.pendingBytes(), 0);

        FrameSplitter byByte(limit);
        QList<QByteArray> frames;
        for (const char byte : output) {
            frames += byByte.append(QByteArrayView(&byte, 1));
            QVERIFY(byByte.pendingBytes() <= qsizetype(limit) + 4);
        }
        QCOMPARE(frames, before);
        QCOMPARE(byByte.fault(), fault);

        byByte.reset();
        QVERIFY(!byByte.failed());
        QCOMPARE(byByte.append(framed(jpeg("fresh"))), QList<QByteArray>{jpeg("fresh")});
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstFrameSplitter)
#include "tst_frame_splitter.moc"
