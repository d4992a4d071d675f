#include <QDateTime>
#include <QImage>
#include <QTest>

#include <cstdio>

#include "support/computer_store_fixture.h"
#include "support/test_registry.h"
#include "terminal_pairing.h"
#include "ui/qr/qr_code_item.h"
#include "ui/qr/qr_decoder.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// Reads the terminal's half-block text back into an image, one pixel a module, as a camera would see
// it: spaces light, blocks dark.
QImage imageOfQrText(const QString& text, int scale = 6) {
    QStringList rows;
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        line.remove(u"\x1b[30;47m"_s).remove(u"\x1b[0m"_s);
        rows.append(line);
    }
    const int width = int(rows.first().size());
    QImage image(width * scale, int(rows.size()) * 2 * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int row = 0; row < rows.size(); ++row) {
        for (int x = 0; x < width; ++x) {
            const QChar c = rows[row].at(x);
            const bool top = c == u'\u2588' || c == u'\u2580';
            const bool bottom = c == u'\u2588' || c == u'\u2584';
            for (int half = 0; half < 2; ++half) {
                if (!(half == 0 ? top : bottom)) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel(x * scale + dx, (row * 2 + half) * scale + dy, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

struct Store : test::ComputerStoreFixture {
    void setCode(const QString& code, qint64 lifetimeMs) {
        store.session().pairingCode = PairingCode{code, QDateTime::currentMSecsSinceEpoch() + lifetimeMs};
        store.session().localIp = u"192.168.1.20"_s;
        store.session().serverPort = 53117;
        store.changed();
    }
};

// What the printer wrote to its stream so far.
struct Capture {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    ~Capture() {
        std::fclose(file);
        std::free(buffer);
    }
    QString text() {
        std::fflush(file);
        return QString::fromUtf8(buffer, qsizetype(size));
    }
};

}  // namespace

class TestTerminalPairing : public QObject {
    Q_OBJECT

private slots:
    // The printed QR code reads back as the link, with odd and even module counts alike.
    void qrTextReadsBack_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("pairing link") << u"corvanta://pair?host=192.168.1.20&port=53117&code=482913"_s;
        QTest::newRow("short") << u"482913"_s;
    }
    void qrTextReadsBack() {
        QFETCH(QString, link);
        const QString text = TerminalPairing::qrText(QrCode::encode(link));
        QVERIFY(text.startsWith(u"\x1b[30;47m"_s));  // dark on light whatever the terminal's theme
        QCOMPARE(decodeQrText(imageOfQrText(text)), link);
    }

    // A code, its expiry and the next code each show once; the code never shows after it expired.
    void followsTheCode() {
        Store s;
        Capture out;
        TerminalPairing printer(s.store, out.file);
        QVERIFY(out.text().contains(u"Press Enter to show a code"_s));

        s.setCode(u"482913"_s, 90000);
        QTRY_VERIFY(out.text().contains(u"type the code 482 913"_s));
        QString text = out.text();
        QVERIFY(text.contains(u"corvanta://pair?host=192.168.1.20&port=53117&code=482913"_s));
        const qsizetype printed = text.size();
        s.store.changed();  // nothing new: nothing printed
        QTest::qWait(50);
        QCOMPARE(out.text().size(), printed);

        s.store.session().pairingCode.reset();
        s.store.changed();
        QTRY_VERIFY(out.text().mid(printed).contains(u"The pairing code expired. Press Enter for a new one."_s));
        QVERIFY(!out.text().mid(printed).contains(u"482913"_s));

        s.setCode(u"105377"_s, 90000);
        QTRY_VERIFY(out.text().contains(u"code=105377"_s));
    }
};

CORVANTA_TEST_MAIN(TestTerminalPairing)
#include "tst_terminal_pairing.moc"
