#include <QTest>

#include "net/pairing_uri.h"
#include "support/test_registry.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

class TestPairingUri : public QObject {
    Q_OBJECT

private slots:
    void buildsTheQrText() {
        QCOMPARE(pairingUri(u"192.168.1.20"_s, 53117, u"123456"_s),
                 u"corvanta://pair?host=192.168.1.20&port=53117&code=123456"_s);
        // The values go in as they are.
        QCOMPARE(pairingUri(u"null"_s, 40123, u"000 1"_s),
                 u"corvanta://pair?host=null&port=40123&code=000 1"_s);
        QCOMPARE(pairingUri(u"192.168.1.20"_s, 53117, u"123456"_s, u"4x-mkw_qniWZdcgQ1ZWJYA"_s),
                 u"corvanta://pair?host=192.168.1.20&port=53117&code=123456&fp=4x-mkw_qniWZdcgQ1ZWJYA"_s);
    }

    void readsScannedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ScanReading>("expected");
        const auto pair = [](const char16_t* code, std::optional<QString> host, std::optional<quint16> port,
                             std::optional<QString> fingerprint = std::nullopt) {
            return ScanReading{ScanVerdict::accepted,
                               ScannedPairing{QString::fromUtf16(code), host, port, fingerprint}};
        };
        const ScanReading ignored;
        const ScanReading refused{ScanVerdict::refused, {}};
        QTest::newRow("full URI") << u"corvanta://pair?host=192.168.1.20&port=40123&code=123456"_s
                                  << pair(u"123456", u"192.168.1.20"_s, 40123);
        QTest::newRow("own builder") << pairingUri(u"10.0.0.7"_s, 53117, u"987654"_s)
                                     << pair(u"987654", u"10.0.0.7"_s, 53117);
        // Without a port the port already in use stays; the caller decides what that is.
        QTest::newRow("no port") << u"corvanta://pair?host=10.0.0.2&code=111111"_s
                                 << pair(u"111111", u"10.0.0.2"_s, std::nullopt);
        QTest::newRow("port not a number") << u"corvanta://pair?host=10.0.0.2&port=abc&code=111111"_s
                                           << pair(u"111111", u"10.0.0.2"_s, 53117);
        QTest::newRow("empty port") << u"corvanta://pair?host=10.0.0.2&port=&code=111111"_s
                                    << pair(u"111111", u"10.0.0.2"_s, 53117);
        QTest::newRow("fields in any order")
            << u"corvanta://pair?code=222222&host=pc.lan&port=1"_s << pair(u"222222", u"pc.lan"_s, 1);
        QTest::newRow("host name with hyphen")
            << u"corvanta://pair?host=desk-01.home&port=65535&code=000000"_s
            << pair(u"000000", u"desk-01.home"_s, 65535);
        QTest::newRow("with fingerprint")
            << u"corvanta://pair?host=10.0.0.2&port=53117&code=123456&fp=4x-mkw_qniWZdcgQ1ZWJYA"_s
            << pair(u"123456", u"10.0.0.2"_s, 53117, u"4x-mkw_qniWZdcgQ1ZWJYA"_s);
        QTest::newRow("own builder with fingerprint")
            << pairingUri(u"10.0.0.7"_s, 53117, u"987654"_s, u"AAAAAAAAAAAAAAAAAAAAAA"_s)
            << pair(u"987654", u"10.0.0.7"_s, 53117, u"AAAAAAAAAAAAAAAAAAAAAA"_s);
        QTest::newRow("no code") << u"corvanta://pair?host=10.0.0.2&port=53117"_s << ignored;
        QTest::newRow("no host") << u"corvanta://pair?port=53117&code=123456"_s << ignored;
        QTest::newRow("empty host") << u"corvanta://pair?host=&code=123456"_s << ignored;
        QTest::newRow("other scheme") << u"https://pair?host=10.0.0.2&code=123456"_s << ignored;
        QTest::newRow("other action") << u"corvanta://unpair?host=10.0.0.2&code=123456"_s << ignored;
        QTest::newRow("bare code") << u"123456"_s << pair(u"123456", std::nullopt, std::nullopt);
        QTest::newRow("a letter among six") << u"12a456"_s << ignored;
        QTest::newRow("five digits") << u"12345"_s << ignored;
        QTest::newRow("seven digits") << u"1234567"_s << ignored;
        QTest::newRow("digits and a line break") << u"123456\n"_s << ignored;
        QTest::newRow("other digits") << u"\u0661\u0662\u0663\u0664\u0665\u0666"_s << ignored;
        QTest::newRow("empty") << QString() << ignored;
    }
    void readsScannedText() {
        QFETCH(QString, text);
        QFETCH(ScanReading, expected);
        const ScanReading reading = readScannedText(text);
        QCOMPARE(int(reading.verdict), int(expected.verdict));
        QCOMPARE(reading.pairing, expected.pairing);
    }

    // A complete link is only ever used to pair with a plain address, a port and a six-digit code.
    void refusesHostileLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("port zero") << u"corvanta://pair?host=10.0.0.2&port=0&code=111111"_s;
        QTest::newRow("port above range") << u"corvanta://pair?host=10.0.0.2&port=70000&code=111111"_s;
        QTest::newRow("negative port") << u"corvanta://pair?host=10.0.0.2&port=-1&code=111111"_s;
        QTest::newRow("huge port") << u"corvanta://pair?host=10.0.0.2&port=99999999999999&code=111111"_s;
        QTest::newRow("host with a path") << u"corvanta://pair?host=evil.example/x&code=111111"_s;
        QTest::newRow("host with a user part") << u"corvanta://pair?host=me%40evil.example&code=111111"_s;
        QTest::newRow("host with a port") << u"corvanta://pair?host=10.0.0.2:80&code=111111"_s;
        QTest::newRow("host with blanks") << u"corvanta://pair?host=10.0.0.2%20x&code=111111"_s;
        QTest::newRow("host with a line break") << u"corvanta://pair?host=pc%0Aevil&code=111111"_s;
        QTest::newRow("IPv6 literal") << u"corvanta://pair?host=%5B::1%5D&code=111111"_s;
        QTest::newRow("script host") << u"corvanta://pair?host=%3Cscript%3E&code=111111"_s;
        QTest::newRow("host too long") << u"corvanta://pair?host="_s + QString(254, u'a') + u"&code=111111"_s;
        QTest::newRow("short code") << u"corvanta://pair?host=10.0.0.2&code=12345"_s;
        QTest::newRow("long code") << u"corvanta://pair?host=10.0.0.2&code=1234567"_s;
        QTest::newRow("code with letters") << u"corvanta://pair?host=10.0.0.2&code=12345a"_s;
        QTest::newRow("code with blanks") << u"corvanta://pair?host=10.0.0.2&code=%20123456"_s;
        // A fingerprint that could never match would only end the pairing with a false alarm.
        QTest::newRow("empty fingerprint") << u"corvanta://pair?host=10.0.0.2&code=123456&fp="_s;
        QTest::newRow("short fingerprint") << u"corvanta://pair?host=10.0.0.2&code=123456&fp=4x-mkw"_s;
        QTest::newRow("padded fingerprint")
            << u"corvanta://pair?host=10.0.0.2&code=123456&fp=4x-mkw_qniWZdcgQ1ZWJYA%3D%3D"_s;
        QTest::newRow("fingerprint in Base64")
            << u"corvanta://pair?host=10.0.0.2&code=123456&fp=4x%2Bmkw/qniWZdcgQ1ZWJYA"_s;
    }
    void refusesHostileLinks() {
        QFETCH(QString, text);
        const ScanReading reading = readScannedText(text);
        QCOMPARE(int(reading.verdict), int(ScanVerdict::refused));
        QCOMPARE(reading.pairing, ScannedPairing{});
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestPairingUri)
#include "tst_pairing_uri.moc"
