#include <QTest>
#include <QUdpSocket>

#include "net/discovery_browser.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

const QHostAddress kSender(u"192.168.1.20"_s);

}  // namespace

class TestDiscoveryBrowser : public QObject {
    Q_OBJECT

private slots:
    void readsBeacons_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<std::optional<FoundMac>>("expected");
        using F = std::optional<FoundMac>;
        QTest::newRow("beacon") << QByteArray(R"({"app":"corvanta","name":"Desk","port":53117})")
                                << F(FoundMac{u"Desk"_s, u"192.168.1.20"_s});
        QTest::newRow("no name") << QByteArray(R"({"app":"corvanta","port":53117})")
                                 << F(FoundMac{u"Mac"_s, u"192.168.1.20"_s});
        QTest::newRow("no port") << QByteArray(R"({"app":"corvanta","name":"Desk"})")
                                 << F(FoundMac{u"Desk"_s, u"192.168.1.20"_s});
        QTest::newRow("name a number")
            << QByteArray(R"({"app":"corvanta","name":7})") << F(FoundMac{u"7"_s, u"192.168.1.20"_s});
        QTest::newRow("port a text") << QByteArray(R"({"app":"corvanta","name":"Desk","port":"53117"})")
                                     << F();
        QTest::newRow("port fractional")
            << QByteArray(R"({"app":"corvanta","name":"Desk","port":1.5})") << F();
        QTest::newRow("another app") << QByteArray(R"({"app":"other","name":"Desk","port":53117})") << F();
        QTest::newRow("app in capitals") << QByteArray(R"({"app":"Corvanta","name":"Desk"})") << F();
        QTest::newRow("no app") << QByteArray(R"({"name":"Desk","port":53117})") << F();
        QTest::newRow("not JSON") << QByteArray("corvanta Desk 53117") << F();
        QTest::newRow("a list") << QByteArray(R"([{"app":"corvanta"}])") << F();
        QTest::newRow("empty") << QByteArray() << F();
    }
    void readsBeacons() {
        QFETCH(QByteArray, payload);
        QFETCH(std::optional<FoundMac>, expected);
        QCOMPARE(DiscoveryBrowser::readBeacon(payload, kSender), expected);
    }

    void senderAddressIsDottedIpv4() {
        const QByteArray beacon = R"({"app":"corvanta","name":"Desk"})";
        QCOMPARE(DiscoveryBrowser::readBeacon(beacon, QHostAddress(u"::ffff:10.0.0.9"_s))->host,
                 u"10.0.0.9"_s);
        QVERIFY(!DiscoveryBrowser::readBeacon(beacon, QHostAddress(u"fe80::1"_s)));
    }

    void hearsBeaconsOnItsSocket() {
        QList<FoundMac> found;
        DiscoveryBrowser browser([&](const FoundMac& mac) { found << mac; }, {QHostAddress::LocalHost, 0});
        QCOMPARE(DiscoveryBrowser::defaultEndpoint().port, quint16(53118));
        QVERIFY(browser.start());
        QVERIFY(browser.localPort() != 0);

        // Several datagrams waiting at once are all read, and only the beacons count.
        QUdpSocket sender;
        for (const QByteArray& datagram :
             {QByteArray("hello"), QByteArray(R"({"app":"corvanta","name":"Desk","port":53117})"),
              QByteArray(R"({"app":"other","name":"Printer"})"),
              QByteArray(R"({"app":"corvanta","name":"Laptop"})")}) {
            sender.writeDatagram(datagram, QHostAddress::LocalHost, browser.localPort());
        }
        QTRY_COMPARE(found.size(), 2);
        QCOMPARE(found.at(0), (FoundMac{u"Desk"_s, u"127.0.0.1"_s}));
        QCOMPARE(found.at(1), (FoundMac{u"Laptop"_s, u"127.0.0.1"_s}));

        const quint16 port = browser.localPort();
        browser.stop();
        QVERIFY(!browser.isListening());
        sender.writeDatagram(R"({"app":"corvanta","name":"Late"})", QHostAddress::LocalHost, port);
        QTest::qWait(50);
        QCOMPARE(found.size(), 2);
    }

    void portHeldElsewhere() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
        DiscoveryBrowser browser([](const FoundMac&) {}, {QHostAddress::LocalHost, holder.localPort()});
        QVERIFY(!browser.start());
        QVERIFY(!browser.errorString().isEmpty());
        QVERIFY(!browser.isListening());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestDiscoveryBrowser)
#include "tst_discovery_browser.moc"
