#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include "core/app_store.h"
#include "ui/models/device_list_model.h"
#include "ui/shell/pairing_code_view.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/computer_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

Device device(const QString& id, const QString& name, std::optional<QString> model = {},
              std::optional<QString> os = {}) {
    Device d;
    d.id = id;
    d.name = name;
    d.model = std::move(model);
    d.os = std::move(os);
    return d;
}

struct Store : test::ComputerStoreFixture {
    void setDevices(const QList<Device>& devices) {
        store.replaceDevices(devices);
        store.changed();
    }
};

}  // namespace

class TestPairingViews : public QObject {
    Q_OBJECT

private slots:
    void secondsLeftRoundsUpAndClamps_data() {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<int>("seconds");
        QTest::newRow("fresh code") << qint64(90000) << 90;
        QTest::newRow("a millisecond into a second") << qint64(89001) << 90;
        QTest::newRow("last millisecond") << qint64(1) << 1;
        QTest::newRow("expiry instant") << qint64(0) << 0;
        QTest::newRow("past") << qint64(-4500) << 0;
        QTest::newRow("far ahead") << qint64(2'000'000) << 999;
        QTest::newRow("just above the clamp") << qint64(999'001) << 999;
    }
    void secondsLeftRoundsUpAndClamps() {
        QFETCH(qint64, remainingMs);
        QFETCH(int, seconds);
        const qint64 now = 1'700'000'000'000;
        QCOMPARE(PairingCodeView::secondsLeftAt(now + remainingMs, now), seconds);
    }

    void linkCarriesAddressPortAndCode() {
        Store s;
        PairingCodeView view;
        view.setStore(&s.store);
        QCOMPARE(view.pairingLink(), QString());
        QVERIFY(!view.expired());

        s.store.session().pairingCode = PairingCode{u"482913"_s, QDateTime::currentMSecsSinceEpoch() + 90000};
        s.store.session().localIp = u"192.168.1.20"_s;
        s.store.session().serverPort = 40211;
        s.store.notifyListeners();
        QCOMPARE(view.pairingLink(), u"corvanta://pair?host=192.168.1.20&port=40211&code=482913"_s);
        QCOMPARE(view.secondsLeft(), 90);

        // Without a network address, the computer itself is the only place a phone can reach it.
        s.store.session().localIp.reset();
        s.store.notifyListeners();
        QCOMPARE(view.pairingLink(), u"corvanta://pair?host=127.0.0.1&port=40211&code=482913"_s);

        // The computer's fingerprint, once it has an identity, names it in the link.
        s.store.session().fingerprint = u"4x-mkw_qniWZdcgQ1ZWJYA"_s;
        s.store.notifyListeners();
        QCOMPARE(view.pairingLink(),
                 u"corvanta://pair?host=127.0.0.1&port=40211&code=482913&fp=4x-mkw_qniWZdcgQ1ZWJYA"_s);

        // A withdrawn code (too many wrong attempts) needs a new one, like an expired one.
        s.store.session().pairingCode.reset();
        s.store.notifyListeners();
        QVERIFY(!view.hasCode());
        QVERIFY(view.expired());
        QCOMPARE(view.pairingLink(), QString());
    }

    void deviceTexts_data() {
        QTest::addColumn<Device>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("detail");
        QTest::newRow("complete") << device(u"a"_s, u"Ana's Pixel"_s, u"Pixel 8"_s, u"Android 14"_s)
                                  << u"Ana's Pixel"_s << u"Pixel 8 · Android 14"_s;
        QTest::newRow("nothing known") << device(u"a"_s, QString()) << u"Phone"_s << u"Phone · OS"_s;
        QTest::newRow("model only") << device(u"a"_s, u"P"_s, u"Pixel 8"_s) << u"P"_s << u"Pixel 8 · OS"_s;
        QTest::newRow("empty texts") << device(u"a"_s, u"P"_s, QString(), QString()) << u"P"_s
                                     << u"Phone · OS"_s;
    }
    void deviceTexts() {
        QFETCH(Device, record);
        QFETCH(QString, name);
        QFETCH(QString, detail);
        QCOMPARE(DeviceListModel::displayName(record), name);
        QCOMPARE(DeviceListModel::detailLine(record), detail);
    }

    // A pairing, a rename and a reorder each touch only the rows concerned; nothing resets the list.
    void devicesChangeRowByRow() {
        Store s;
        DeviceListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStore(&s.store);
        QCOMPARE(model.count(), 0);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        const Device a = device(u"a"_s, u"Pixel"_s, u"Pixel 8"_s, u"14"_s);
        const Device b = device(u"b"_s, u"iPad"_s);
        s.setDevices({a, b});
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(model.data(model.index(1), DeviceListModel::NameRole).toString(), u"iPad"_s);

        // "Pixel" pairs again: its old record goes, the new one comes first.
        inserted.clear();
        const Device again = device(u"a2"_s, u"Pixel"_s, u"Pixel 8"_s, u"15"_s);
        s.setDevices({again, b});
        QCOMPARE(removed.count(), 1);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.data(model.index(0), DeviceListModel::DetailRole).toString(), u"Pixel 8 · 15"_s);

        Device renamed = b;
        renamed.name = u"Tablet"_s;
        s.setDevices({again, renamed});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);

        s.setDevices({renamed, again});
        QCOMPARE(moved.count(), 1);
        QCOMPARE(model.data(model.index(0), DeviceListModel::DeviceIdRole).toString(), u"b"_s);

        // A notification that changes no device changes no row.
        const int signalsBefore = int(inserted.count() + removed.count() + moved.count() + changed.count());
        s.store.notifyListeners();
        QCOMPARE(int(inserted.count() + removed.count() + moved.count() + changed.count()), signalsBefore);
        QCOMPARE(resets.count(), 0);
    }
};

CORVANTA_TEST_MAIN(TestPairingViews)
#include "tst_pairing_views.moc"
