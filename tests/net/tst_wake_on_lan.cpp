#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "net/wake_on_lan.h"
#include "support/test_registry.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kAddressBytes = QByteArray::fromHex("aabbccddeeff");

QByteArray expectedPacket() {
    return QByteArray(6, '\xff') + kAddressBytes.repeated(16);
}

}  // namespace

class TestWakeOnLan : public QObject {
    Q_OBJECT

private slots:
    void readsHardwareAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");  // empty: nothing read
        QTest::addColumn<bool>("formatError");
        QTest::newRow("dashes, upper case") << u"AA-BB-CC-DD-EE-FF"_s << kAddressBytes << false;
        QTest::newRow("colons, lower case") << u"aa:bb:cc:dd:ee:ff"_s << kAddressBytes << false;
        QTest::newRow("bare digits") << u"AaBbCcDdEeFf"_s << kAddressBytes << false;
        QTest::newRow("separators anywhere") << u"a-a:b-b:ccddeeff--"_s << kAddressBytes << false;
        QTest::newRow("eleven digits") << u"AA-BB-CC-DD-EE-F"_s << QByteArray() << false;
        QTest::newRow("thirteen digits") << u"AA-BB-CC-DD-EE-FF-0"_s << QByteArray() << false;
        QTest::newRow("empty") << QString() << QByteArray() << false;
        QTest::newRow("not hexadecimal") << u"GG-BB-CC-DD-EE-FF"_s << QByteArray() << true;
        QTest::newRow("dots are not separators") << u"aabb.ccdd.eeff"_s << QByteArray() << false;
        QTest::newRow("blank inside") << u"aa bbccddeef"_s << QByteArray() << true;
        QTest::newRow("sign in a pair") << u"+abbccddeeff"_s << QByteArray() << true;
    }
    void readsHardwareAddresses() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, formatError);
        bool error = !formatError;
        const auto address = readHardwareAddress(text, &error);
        QCOMPARE(error, formatError);
        QCOMPARE(address.has_value(), !bytes.isEmpty());
        if (address) QCOMPARE(QByteArray(reinterpret_cast<const char*>(address->data()), 6), bytes);
    }

    void magicPacketLayout() {
        const QByteArray packet = magicPacket({0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
        QCOMPARE(packet.size(), 102);
        QCOMPARE(packet, expectedPacket());
    }

    void sendsToTheTarget_data() {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<WakeOutcome>("outcome");
        QTest::newRow("dashes") << std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s) << WakeOutcome::sent;
        QTest::newRow("colons") << std::optional<QString>(u"aa:bb:cc:dd:ee:ff"_s) << WakeOutcome::sent;
        QTest::newRow("none") << std::optional<QString>() << WakeOutcome::noAddress;
        QTest::newRow("empty") << std::optional<QString>(QString()) << WakeOutcome::noAddress;
        QTest::newRow("eleven digits")
            << std::optional<QString>(u"AA-BB-CC-DD-EE-F"_s) << WakeOutcome::noAddress;
        QTest::newRow("not hexadecimal")
            << std::optional<QString>(u"AA-BB-CC-DD-EE-FG"_s) << WakeOutcome::formatError;
    }
    void sendsToTheTarget() {
        QFETCH(std::optional<QString>, address);
        QFETCH(WakeOutcome, outcome);
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        QCOMPARE(sendWakeOnLan(address, {QHostAddress::LocalHost, receiver.localPort()}), outcome);
        // A marker sent after the packet shows that nothing else came before it.
        QUdpSocket marker;
        marker.writeDatagram("marker", QHostAddress::LocalHost, receiver.localPort());
        QList<QByteArray> received;
        QTRY_VERIFY(receiver.hasPendingDatagrams());
        while (!received.contains("marker")) {
            if (!receiver.hasPendingDatagrams()) QVERIFY(receiver.waitForReadyRead(2000));
            received << receiver.receiveDatagram().data();
        }
        const QList<QByteArray> expected = outcome == WakeOutcome::sent
                                               ? QList<QByteArray>{expectedPacket(), "marker"}
                                               : QList<QByteArray>{"marker"};
        QCOMPARE(received, expected);
    }

    void defaultTargetIsTheBroadcastDiscardPort() {
        QCOMPARE(defaultWakeTarget().address, QHostAddress(QHostAddress::Broadcast));
        QCOMPARE(defaultWakeTarget().port, quint16(9));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestWakeOnLan)
#include "tst_wake_on_lan.moc"
