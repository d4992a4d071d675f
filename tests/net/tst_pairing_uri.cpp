#include <QTest>

#include "net/pairing_uri.h"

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
    }

    void readsScannedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ScannedPairing>>("expected");
        using P = std::optional<ScannedPairing>;
        QTest::newRow("full URI") << u"corvanta://pair?host=192.168.1.20&port=40123&code=123456"_s
                                  << P(ScannedPairing{u"123456"_s, u"192.168.1.20"_s, 40123});
        QTest::newRow("own builder") << pairingUri(u"10.0.0.7"_s, 53117, u"987654"_s)
                                     << P(ScannedPairing{u"987654"_s, u"10.0.0.7"_s, 53117});
        QTest::newRow("no port") << u"corvanta://pair?host=10.0.0.2&code=111111"_s
                                 << P(ScannedPairing{u"111111"_s, u"10.0.0.2"_s, 53117});
        QTest::newRow("port not a number") << u"corvanta://pair?host=10.0.0.2&port=abc&code=111111"_s
                                           << P(ScannedPairing{u"111111"_s, u"10.0.0.2"_s, 53117});
        QTest::newRow("port out of range") << u"corvanta://pair?host=10.0.0.2&port=70000&code=111111"_s
                                           << P(ScannedPairing{u"111111"_s, u"10.0.0.2"_s, 53117});
        QTest::newRow("port zero") << u"corvanta://pair?host=10.0.0.2&port=0&code=111111"_s
                                   << P(ScannedPairing{u"111111"_s, u"10.0.0.2"_s, 53117});
        QTest::newRow("fields in any order") << u"corvanta://pair?code=222222&host=pc.lan&port=1"_s
                                             << P(ScannedPairing{u"222222"_s, u"pc.lan"_s, 1});
        QTest::newRow("no code") << u"corvanta://pair?host=10.0.0.2&port=53117"_s << P();
        QTest::newRow("no host") << u"corvanta://pair?port=53117&code=123456"_s << P();
        QTest::newRow("empty host") << u"corvanta://pair?host=&code=123456"_s << P();
        QTest::newRow("other scheme") << u"https://pair?host=10.0.0.2&code=123456"_s << P();
        QTest::newRow("other action") << u"corvanta://unpair?host=10.0.0.2&code=123456"_s << P();
        QTest::newRow("bare code") << u"123456"_s << P(ScannedPairing{u"123456"_s, std::nullopt, 53117});
        QTest::newRow("a letter among six") << u"12a456"_s << P();
        QTest::newRow("five digits") << u"12345"_s << P();
        QTest::newRow("seven digits") << u"1234567"_s << P();
        QTest::newRow("digits and a line break") << u"123456\n"_s << P();
        QTest::newRow("other digits") << u"\u0661\u0662\u0663\u0664\u0665\u0666"_s << P();
        QTest::newRow("empty") << QString() << P();
    }
    void readsScannedText() {
        QFETCH(QString, text);
        QFETCH(std::optional<ScannedPairing>, expected);
        QCOMPARE(readScannedPairing(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestPairingUri)
#include "tst_pairing_uri.moc"
