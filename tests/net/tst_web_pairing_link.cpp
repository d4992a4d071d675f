// The web page's pairing address: the code and fingerprint ride in the fragment only.
#include <QTest>
#include <QUrl>

#include "net/web_pairing_link.h"
#include "support/test_registry.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

class TestWebPairingLink : public QObject {
    Q_OBJECT

private slots:
    void theCodeStaysInTheFragment_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<std::optional<QString>>("fingerprint");
        QTest::addColumn<QString>("link");
        QTest::newRow("IPv4 with fingerprint")
            << u"192.168.1.20"_s << std::optional<QString>(u"4x-mkw_qniWZdcgQ1ZWJYA"_s)
            << u"http://192.168.1.20:53117/app/#code=482915&fp=4x-mkw_qniWZdcgQ1ZWJYA"_s;
        QTest::newRow("host name, no fingerprint")
            << u"desk-pc.local"_s << std::optional<QString>() << u"http://desk-pc.local:53117/app/#code=482915"_s;
        QTest::newRow("IPv6") << u"fd00::20"_s << std::optional<QString>()
                              << u"http://[fd00::20]:53117/app/#code=482915"_s;
    }
    void theCodeStaysInTheFragment() {
        QFETCH(QString, host);
        QFETCH(std::optional<QString>, fingerprint);
        QFETCH(QString, link);
        const QString made = webPairingLink(host, 53117, u"482915"_s, fingerprint);
        QCOMPARE(made, link);
        // What a browser sends in its request line leaves the fragment out.
        const QUrl url(made);
        QVERIFY(url.isValid());
        QCOMPARE(url.path(), u"/app/"_s);
        QVERIFY(!url.toString(QUrl::RemoveFragment).contains(u"482915"_s));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestWebPairingLink)
#include "tst_web_pairing_link.moc"
