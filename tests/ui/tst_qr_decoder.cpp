#include <QPainter>

#include <cstring>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include "ui/qr/frame_qr_reader.h"
#include "ui/qr/qr_decoder.h"
#include "ui/qr/qr_picture_reader.h"
#include "qr_test_image.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using namespace corvanta;

namespace {

// A camera frame showing the picture.
QVideoFrame frameOf(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QVideoFrame frame(QVideoFrameFormat(rgba.size(), QVideoFrameFormat::Format_RGBA8888));
    if (!frame.map(QVideoFrame::WriteOnly)) return {};
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgba.constScanLine(y), rgba.width() * 4);
    frame.unmap();
    return frame;
}

// A portrait frame with the code in its upper half.
QImage framePicture(const QString& text) {
    QImage picture(400, 800, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x30, 0x30));
    const QImage code = test::qrPicture(text, 5);
    QPainter(&picture).drawImage((400 - code.width()) / 2, 120, code);
    return picture;
}

}  // namespace

class TestQrDecoder : public QObject {
    Q_OBJECT

private slots:
    // A pairing link drawn by libqrencode, saved as a picture file and read back through ZXing.
    void pictureFileRoundTrip_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << u"png"_s;
        QTest::newRow("jpg") << u"jpg"_s;
    }
    void pictureFileRoundTrip() {
        QFETCH(QString, format);
        const QString link = u"corvanta://pair?host=192.168.1.20&port=53117&code=482913"_s;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"code."_s + format);
        // A screenshot: the code somewhere on a larger, busy page.
        QImage page(1280, 800, QImage::Format_RGB32);
        page.fill(QColor(0x0F, 0x0F, 0x13));
        QPainter(&page).drawImage(700, 180, test::qrPicture(link));
        QVERIFY(page.save(path));

        QrPictureReader reader;
        QSignalSpy finished(&reader, &QrPictureReader::finished);
        reader.read(QUrl::fromLocalFile(path));
        QVERIFY(reader.busy());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toString(), link);
        QCOMPARE(finished.first().at(1).toBool(), true);
        QVERIFY(!reader.busy());
    }

    void pictureWithoutCodeOrNoPictureAtAll() {
        QTemporaryDir dir;
        QImage blank(400, 300, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(blank.save(dir.filePath(u"blank.png"_s)));
        QFile notAPicture(dir.filePath(u"notes.png"_s));
        QVERIFY(notAPicture.open(QIODevice::WriteOnly));
        notAPicture.write("just some text");
        notAPicture.close();

        QrPictureReader reader;
        QSignalSpy finished(&reader, &QrPictureReader::finished);
        reader.read(QUrl::fromLocalFile(dir.filePath(u"blank.png"_s)));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.last(), (QVariantList{QString(), true}));
        reader.read(QUrl::fromLocalFile(dir.filePath(u"notes.png"_s)));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.last(), (QVariantList{QString(), false}));
        reader.read(QUrl::fromLocalFile(dir.filePath(u"missing.png"_s)));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.last(), (QVariantList{QString(), false}));
    }

    // Only the part of the frame under the scan window is read.
    void readsOnlyInsideTheRegion() {
        QImage frame(640, 480, QImage::Format_RGB32);
        frame.fill(Qt::white);
        QPainter(&frame).drawImage(20, 20, test::qrPicture(u"123456"_s, 4));
        QCOMPARE(decodeQrText(frame), u"123456"_s);
        QCOMPARE(decodeQrText(frame, QRect(0, 0, 250, 250)), u"123456"_s);
        QCOMPARE(decodeQrText(frame, QRect(300, 200, 300, 250)), QString());
        QCOMPARE(decodeQrText(QImage()), QString());
    }

    // Camera frames: the code is read only under the scan window, and a burst of frames starts one
    // decode; the rest are dropped rather than queued.
    void cameraFramesAreReadInsideTheWindowOnly() {
        const QString link = u"corvanta://pair?host=10.0.0.2&port=53117&code=654321"_s;
        const QVideoFrame frame = frameOf(framePicture(link));
        QVERIFY(frame.isValid());

        FrameQrReader reader;
        QSignalSpy detected(&reader, &FrameQrReader::detected);
        reader.setView(QSizeF(400, 800), QRectF(0, 450, 400, 300));  // below the code
        reader.read(frame);
        QCOMPARE(reader.decodesStarted(), 1);
        QTRY_VERIFY(!reader.busy());
        QCOMPARE(detected.size(), 0);

        FrameQrReader inWindow;
        QSignalSpy found(&inWindow, &FrameQrReader::detected);
        inWindow.setView(QSizeF(400, 800), QRectF(40, 80, 320, 320));
        for (int i = 0; i < 20; ++i) inWindow.read(frame);
        QCOMPARE(inWindow.decodesStarted(), 1);
        QVERIFY(found.wait(10000));
        QCOMPARE(found.first().first().toString(), link);
    }

    void frameRegionUnderTheWindow_data() {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QRectF>("window");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("same size") << QSizeF(400, 800) << QSizeF(400, 800) << QRectF(60, 200, 280, 280)
                                   << QRect(60, 200, 280, 280);
        // A landscape frame on a portrait view: scaled by 800/480, its sides cropped.
        QTest::newRow("sides cropped")
            << QSizeF(640, 480) << QSizeF(400, 800) << QRectF(60, 200, 280, 280) << QRect(236, 120, 168, 168);
        // A frame twice the view's size in both directions.
        QTest::newRow("larger frame") << QSizeF(800, 1600) << QSizeF(400, 800) << QRectF(60, 200, 280, 280)
                                      << QRect(120, 400, 560, 560);
        QTest::newRow("window past the frame") << QSizeF(400, 800) << QSizeF(400, 800)
                                               << QRectF(300, 700, 280, 280) << QRect(300, 700, 100, 100);
        QTest::newRow("no view yet") << QSizeF(640, 480) << QSizeF() << QRectF(60, 200, 280, 280) << QRect();
    }
    void frameRegionUnderTheWindow() {
        QFETCH(QSizeF, frame);
        QFETCH(QSizeF, view);
        QFETCH(QRectF, window);
        QFETCH(QRect, expected);
        QCOMPARE(frameRegionFor(frame, view, window), expected);
    }
};

CORVANTA_TEST_MAIN(TestQrDecoder)
#include "tst_qr_decoder.moc"
