#include <ZXing/ReadBarcode.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "ui/qr/qr_code_item.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// What a camera pointed at the picture reads, as ZXing decodes it; empty when nothing was found.
struct Scan {
    QString text;
    QString ecLevel;
};

Scan scan(const QImage& picture) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return {};
    return {QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel())};
}

// The item as it is painted on screen, on the white of the box that holds it.
QImage paintOnWhiteBox(QrCode& item, int side, int boxPadding) {
    QImage box(side + 2 * boxPadding, side + 2 * boxPadding, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::white);
    item.setSize(QSizeF(side, side));
    QPainter painter(&box);
    painter.translate(boxPadding, boxPadding);
    item.paint(&painter);
    return box;
}

}  // namespace

class TestQrCode : public QObject {
    Q_OBJECT

private slots:
    // The two places the code is shown: the welcome screen (200 px with its own quiet zone) and the
    // pairing dialog (140 px without one, inside the white box's padding).
    void paintedCodeReadsBackAsTheLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("quietZone");
        QTest::addColumn<int>("boxPadding");
        const QString lan = u"corvanta://pair?host=192.168.1.20&port=53117&code=482913"_s;
        const QString longest = u"corvanta://pair?host=192.168.100.200&port=65535&code=999999"_s;
        QTest::newRow("welcome") << lan << 200 << true << 16;
        QTest::newRow("dialog") << lan << 140 << false << 12;
        QTest::newRow("dialog, longest address and port") << longest << 140 << false << 12;
        QTest::newRow("loopback") << u"corvanta://pair?host=127.0.0.1&port=40211&code=100000"_s << 200 << true
                                  << 0;
    }
    void paintedCodeReadsBackAsTheLink() {
        QFETCH(QString, link);
        QFETCH(int, side);
        QFETCH(bool, quietZone);
        QFETCH(int, boxPadding);
        QrCode item;
        item.setText(link);
        item.setQuietZone(quietZone);
        const Scan read = scan(paintOnWhiteBox(item, side, boxPadding));
        QCOMPARE(read.text, link);
        QCOMPARE(read.ecLevel, u"M"_s);
    }

    void modulesFillTheSquareWithoutSeams() {
        const QString link = u"corvanta://pair?host=192.168.1.20&port=53117&code=482913"_s;
        const QImage modules = QrCode::encode(link);
        QVERIFY(!modules.isNull());
        const int count = modules.width();
        // No quiet zone: the top-left finder pattern's dark outer ring starts at the very corner and
        // the far corners of the symbol reach the square's edges.
        const QImage picture = QrCode::render(link, 140, false);
        QCOMPARE(picture.size(), QSize(140, 140));
        QCOMPARE(qGray(picture.pixel(0, 0)), 0);
        QCOMPARE(qGray(picture.pixel(139, 0)), 0);
        QCOMPARE(qGray(picture.pixel(0, 139)), 0);
        // Every pixel is exactly dark or light: module edges fall on whole pixels.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                QVERIFY2(grey == 0 || grey == 255, qPrintable(u"grey %1 at %2,%3"_s.arg(grey).arg(x).arg(y)));
            }
        }
        // With the quiet zone, four modules of white surround the symbol.
        const QImage framed = QrCode::render(link, 200, true);
        const int quiet = int(200.0 * QrCode::kQuietZoneModules / (count + 2 * QrCode::kQuietZoneModules));
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(qGray(framed.pixel(i, quiet - 1)), 255);
            QCOMPARE(qGray(framed.pixel(quiet - 1, i)), 255);
        }
    }

    void nothingToEncodeDrawsTheBackgroundOnly() {
        QrCode item;
        QSignalSpy changed(&item, &QrCode::textChanged);
        item.setText(u"corvanta://pair?host=10.0.0.2&port=53117&code=123456"_s);
        QVERIFY(item.moduleCount() > 0);
        item.setText(QString());
        QCOMPARE(item.moduleCount(), 0);
        QCOMPARE(changed.count(), 2);
        const QImage box = paintOnWhiteBox(item, 100, 0);
        QCOMPARE(box.convertToFormat(QImage::Format_Grayscale8).pixelColor(50, 50), QColor(Qt::white));
        QVERIFY(scan(box).text.isEmpty());
    }
};

CORVANTA_TEST_MAIN(TestQrCode)
#include "tst_qr_code.moc"
