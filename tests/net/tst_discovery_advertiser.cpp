// The beacon, aimed at a loopback socket.
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "net/discovery_advertiser.h"
#include "support/test_registry.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

class TestDiscoveryAdvertiser : public QObject {
    Q_OBJECT

private slots:
    void payloadKeepsItsKeyOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("plain") << u"Desk PC"_s << 53117
                               << QByteArray(R"({"app":"corvanta","name":"Desk PC","port":53117})");
        QTest::newRow("quotes and non-ASCII")
            << u"Zarvo’s \"PC\""_s << 40001
            << QByteArray("{\"app\":\"corvanta\",\"name\":\"Zarvo\xe2\x80\x99s \\\"PC\\\"\",\"port\":40001}");
    }
    void payloadKeepsItsKeyOrder() {
        QFETCH(QString, name);
        QFETCH(int, port);
        QFETCH(QByteArray, payload);
        QCOMPARE(DiscoveryAdvertiser::payload(name, port), payload);
    }

    void defaultsToTheLimitedBroadcast() {
        const UdpTarget target = DiscoveryAdvertiser::defaultTarget();
        QCOMPARE(target.address, QHostAddress(u"255.255.255.255"_s));
        QCOMPARE(target.port, quint16(53118));
    }

    void beaconsUntilStopped() {
        QUdpSocket listener;
        QVERIFY(listener.bind(QHostAddress::LocalHost, 0));
        DiscoveryAdvertiser advertiser(u"Desk PC"_s, 40123, {QHostAddress::LocalHost, listener.localPort()},
                                       std::chrono::milliseconds(20));
        QVERIFY(advertiser.start());
        QVERIFY(advertiser.isRunning());
        QVERIFY(!listener.hasPendingDatagrams());  // the first one waits an interval
        int received = 0;
        QTRY_VERIFY([&] {
            while (listener.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = listener.receiveDatagram();
                if (datagram.data() == DiscoveryAdvertiser::payload(u"Desk PC"_s, 40123)) ++received;
            }
            return received >= 3;
        }());

        advertiser.stop();
        QVERIFY(!advertiser.isRunning());
        QTest::qWait(100);
        while (listener.hasPendingDatagrams()) listener.receiveDatagram();  // sent before the stop
        QTest::qWait(100);
        QVERIFY(!listener.hasPendingDatagrams());
        // Started again, it beacons again.
        QVERIFY(advertiser.start());
        QTRY_VERIFY(listener.hasPendingDatagrams());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestDiscoveryAdvertiser)
#include "tst_discovery_advertiser.moc"
