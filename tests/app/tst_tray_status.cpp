#include <QTest>

#include "support/computer_store_fixture.h"
#include "support/test_registry.h"
#include "tray_status.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

class TestTrayStatus : public QObject {
    Q_OBJECT

private slots:
    // The store's connection state and its connected phones, as the tray's status line reads them.
    void followsTheConnectedPhones_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("connectedIds");
        QTest::addColumn<QString>("text");
        const QString off = u"\U0001F534 Not connected"_s;
        QTest::newRow("never paired") << u"notPaired"_s << QStringList{} << off;
        QTest::newRow("paired, away") << u"offline"_s << QStringList{} << off;
        QTest::newRow("one phone") << u"connected"_s << QStringList{u"p"_s} << u"\U0001F7E2 Pixel connected"_s;
        QTest::newRow("two phones") << u"connected"_s << QStringList{u"t"_s, u"p"_s}
                                    << u"\U0001F7E2 Tablet and Pixel connected"_s;
        QTest::newRow("three phones") << u"connected"_s << QStringList{u"p"_s, u"t"_s, u"n"_s}
                                      << u"\U0001F7E2 3 phones connected"_s;
        // A record without a name, and a name that a menu would read as a mnemonic.
        QTest::newRow("nameless") << u"connected"_s << QStringList{u"n"_s} << u"\U0001F7E2 Phone connected"_s;
        QTest::newRow("ampersand") << u"connected"_s << QStringList{u"a"_s}
                                   << u"\U0001F7E2 Tom && Ann connected"_s;
        QTest::newRow("long name") << u"connected"_s << QStringList{u"l"_s}
                                   << u"\U0001F7E2 "_s + QString(31, u'x') + u"\u2026 connected"_s;
        // Between a phone's pairing and the server's list, or a device forgotten meanwhile.
        QTest::newRow("connected, none listed") << u"connected"_s << QStringList{} << u"\U0001F7E2 Connected"_s;
        QTest::newRow("forgotten id") << u"connected"_s << QStringList{u"gone"_s} << u"\U0001F7E2 Connected"_s;
    }
    void followsTheConnectedPhones() {
        QFETCH(QString, state);
        QFETCH(QStringList, connectedIds);
        QFETCH(QString, text);
        test::ComputerStoreFixture fixture;
        const auto device = [](const QString& id, const QString& name) {
            Device d;
            d.id = id;
            d.name = name;
            return d;
        };
        fixture.store.replaceDevices({device(u"p"_s, u"Pixel"_s), device(u"t"_s, u"Tablet"_s),
                                      device(u"n"_s, u""_s), device(u"a"_s, u"Tom & Ann"_s),
                                      device(u"l"_s, QString(40, u'x'))});
        fixture.store.session().connectionState = state;
        fixture.store.session().connectedDeviceIds = connectedIds;
        QCOMPARE(TrayStatus::text(fixture.store), text);
    }
};

CORVANTA_TEST_MAIN(TestTrayStatus)
#include "tst_tray_status.moc"
