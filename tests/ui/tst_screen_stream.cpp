#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "core/app_store.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "ui/stream/screen_stream.h"
#include "support/test_registry.h"

using namespace corvanta;

namespace {

// A phone-role store with no link: the computer's address comes only from the store's fields.
struct PhoneStore {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    AppStore store{false, AppStore::Platform{prefs, secrets}};

    PhoneStore() {
        if (!QTest::qWaitFor([&] { return store.ready(); })) qFatal("store not ready");
    }
    void announce(int port) {
        store.session().screenSharePort = port;
        store.session().remoteScreenShareActive = true;
        store.notifyListeners();
    }
};

int closedPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

}  // namespace

class TstScreenStream : public QObject {
    Q_OBJECT

private slots:
    // Waiting for the announcement, then failing at once when no address of the computer is known.
    void noAddressFailsAtOnce() {
        PhoneStore phone;
        ScreenStream stream;
        stream.setStore(&phone.store);
        QVERIFY(stream.connecting());
        QVERIFY(!stream.failed());

        phone.announce(closedPort());
        QVERIFY(!stream.connecting());
        QVERIFY(stream.failed());
        QCOMPARE(stream.errorText(), QStringLiteral("PC/Mac IP not found."));
    }

    // A beacon's address serves when the computer's own is unknown; Reconnect tries again after its
    // short wait, and fails again the same way.
    void beaconAddressAndReconnect() {
        PhoneStore phone;
        phone.store.session().foundMac = FoundMac{QStringLiteral("DESK-PC"), QStringLiteral("127.0.0.1")};
        const int port = closedPort();
        ScreenStream stream;
        stream.setStore(&phone.store);
        phone.announce(port);
        const QString refused = QStringLiteral("Cannot connect: Connection refused (127.0.0.1:%1)").arg(port);
        QTRY_COMPARE(stream.errorText(), refused);

        stream.reconnect();
        QVERIFY(stream.connecting());
        QVERIFY(!stream.failed());
        QVERIFY(stream.errorText().isEmpty());
        QTRY_COMPARE(stream.errorText(), refused);
    }
};

CORVANTA_TEST_MAIN(TstScreenStream)
#include "tst_screen_stream.moc"
