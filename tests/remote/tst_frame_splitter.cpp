#include <QTest>
#include <QtEndian>

#include "remote/frame_splitter.h"

using corvanta::remote::FrameSplitter;

namespace {

QByteArray framed(const QByteArray& payload) {
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), length.data());
    return length + payload;
}

}  // namespace

class TstFrameSplitter : public QObject {
    Q_OBJECT

private slots:
    // Every place a cut can fall (inside a length, inside a picture, between frames) gives the frames
    // of the whole output, in order; an empty frame included.
    void everySingleCutGivesTheSameFrames() {
        const QList<QByteArray> payloads{"\xff\xd8 first picture \xff\xd9", {}, QByteArray(300, 'x'), "last"};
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
        const QByteArray output = framed("one") + framed("two");
        FrameSplitter byByte;
        QList<QByteArray> frames;
        for (const char byte : output) frames += byByte.append(QByteArrayView(&byte, 1));
        QCOMPARE(frames, (QList<QByteArray>{"one", "two"}));

        FrameSplitter whole;
        QCOMPARE(whole.append(output), (QList<QByteArray>{"one", "two"}));
    }

    // A frame still arriving is held back, and the length is read as unsigned big-endian.
    void incompleteFrameWaitsForItsRest() {
        const QByteArray big(0x01'02'03, 'j');
        const QByteArray output = framed(big);
        QCOMPARE(output.left(4), QByteArray("\x00\x01\x02\x03", 4));
        FrameSplitter splitter;
        QVERIFY(splitter.append(output.left(output.size() - 1)).isEmpty());
        QCOMPARE(splitter.pendingBytes(), output.size() - 1);
        QCOMPARE(splitter.append(output.right(1)), QList<QByteArray>{big});
    }
};

QTEST_GUILESS_MAIN(TstFrameSplitter)
#include "tst_frame_splitter.moc"
