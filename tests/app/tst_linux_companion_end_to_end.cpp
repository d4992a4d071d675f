// The companion on a Linux X11 desktop (a virtual display of the test's own, with openbox) and a
// phone-role store paired with it over loopback: the phone runs an open-URL tile, moves the pointer,
// watches the stream of the display, and follows the foreground application.
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "companion_services.h"
#include "core/app_store.h"
#include "linux_companion_desktop.h"
#include "net/mac_host.h"
#include "platform/common/qprocess_runner.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/linux/linux_input_injector.h"
#include "platform/linux/linux_key_simulator.h"
#include "support/phone_store_fixture.h"
#include "support/remote_stream_client.h"
#include "support/ws_peer.h"
#include "support/x11_session.h"
#include "support/test_registry.h"

using namespace corvanta;

namespace {

class AllowingAsker : public exec::PermissionAsker {
public:
    QCoro::Task<Answer> ask(exec::PermissionRequest) override { co_return Answer::allow; }
};

QCborMap message(std::initializer_list<std::pair<QString, QCborValue>> fields) {
    QCborMap map;
    for (const auto& [key, value] : fields) map.insert(key, value);
    return map;
}

}  // namespace

class TstLinuxCompanionEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void phoneDrivesTheLinuxDesktop() {
        X11Session x(1280, 720);
        if (!x.problem().isEmpty()) QSKIP(x.problem().constData());
        qputenv("COMPUTERNAME", "LINUX-PC");

        // xdg-open is a stand-in that writes down the arguments it got.
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("xdg-open-argv"));
        const QString xdgOpen = dir.filePath(QStringLiteral("xdg-open"));
        {
            QFile script(xdgOpen);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record.toUtf8() +
                         "'\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        exec::LinuxDesktopOptions desktopOptions = LinuxCompanionDesktop::defaultOptions();
        desktopOptions.findProgram = [xdgOpen](const QString& name) {
            return name == QStringLiteral("xdg-open") ? xdgOpen : exec::findInstalledProgram(name);
        };

        platform::FakePrefsStore prefs;
        platform::FakeSecretProtector secrets;
        platform::QProcessRunner processes;
        platform::FakeNetworkInfo network;
        platform::LinuxInputInjector injector;
        platform::LinuxKeySimulator keys;
        AllowingAsker asker;
        CompanionOptions options;
        options.host.ports = {0};
        options.host.bindAddress = QHostAddress::LocalHost;
        options.host.beaconTarget = {QHostAddress::LocalHost, 9};
        options.host.pollInterval = std::chrono::milliseconds(50);
        options.capture.streamAddress = QHostAddress::LocalHost;

        PhoneStoreFixture phone;
        net::PhoneLink::Options phoneOptions = PhoneStoreFixture::quickOptions();
        phoneOptions.limits.run = std::chrono::seconds(10);
        phone.start(phoneOptions);
        CompanionServices* services = nullptr;
        bool started = false;
        AppStore computer(true, AppStore::Platform{prefs, secrets}, [&](AppStore& store) {
            auto made = std::make_unique<CompanionServices>(
                store, CompanionPlatform{processes, network, injector, keys}, asker, options,
                std::make_unique<LinuxCompanionDesktop>(
                    store, processes, QStringLiteral(SCREEN_CAPTURE_PROGRAM), desktopOptions));
            services = made.get();
            QObject::connect(&services->host(), &net::MacHost::servicesStarted, [&] { started = true; });
            return made;
        });
        QVERIFY(QTest::qWaitFor([&] { return computer.ready() && started; }, 15000));
        // The display list comes from RandR through the capture process.
        QTRY_COMPARE_WITH_TIMEOUT(computer.session().selectedDisplayId, std::optional<int>(1), 10000);
        QCOMPARE(computer.session().displays.value(0).value(QStringLiteral("width")).toInt(), 1280);

        services->host().generatePairingCode();
        const net::PairingResult paired = QCoro::waitFor(
            phone.link->submitPairing(computer.session().pairingCode->code, QStringLiteral("127.0.0.1"),
                                      services->host().server()->port()));
        QVERIFY(paired.ok);

        // An open-URL tile: xdg-open gets the address as its one argument.
        Tile tile;
        tile.id = QStringLiteral("t1");
        tile.label = QStringLiteral("Open");
        tile.icon = QStringLiteral("globe");
        tile.color = QStringLiteral("blue");
        tile.actionType = ActionType::openUrl;
        tile.actionConfig = {{QStringLiteral("url"), QStringLiteral("https://example.com/a b?c=$(id)")}};
        const net::RunOutcome outcome = QCoro::waitFor(phone.link->runTile(tile));
        QCOMPARE(outcome.status, QStringLiteral("success"));
        QCOMPARE(outcome.message, QStringLiteral("Opened example.com/a b?c=$(id)"));
        QTRY_COMPARE(QFile(record).exists(), true);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(recorded.readAll(), QByteArray("https://example.com/a b?c=$(id)") + '\0');

        // The pointer goes where the phone says, on the shared display.
        phone.link->requestRemoteInput(message({{QStringLiteral("type"), QStringLiteral("remoteMove")},
                                                {QStringLiteral("x"), 0.25},
                                                {QStringLiteral("y"), 0.5}}));
        QTRY_COMPARE(x.pointer(), QPoint(320, 360));
        phone.link->requestRemoteInput(
            message({{QStringLiteral("type"), QStringLiteral("remoteMoveRelative")},
                     {QStringLiteral("dx"), 10},
                     {QStringLiteral("dy"), -5}}));
        QTRY_COMPARE(x.pointer(), QPoint(340, 350));

        // The stream shows the virtual display: a painted window is there in its colour. It is served to
        // plain phones' addresses only, until the secure link carries frames: one pairs from here.
        Settings settings = computer.settings();
        settings.allowUnencryptedPhones = true;
        computer.replaceSettings(settings);
        services->host().generatePairingCode();
        WsPeer plainPhone;
        QVERIFY(plainPhone.open(services->host().server()->port()) && plainPhone.waitForCount(1));
        plainPhone.send(QStringLiteral("{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"name\":\"Plain\"}}")
                            .arg(computer.session().pairingCode->code));
        QCOMPARE(plainPhone.waitForType(QStringLiteral("pairResult")).value(QStringLiteral("ok")),
                 QJsonValue(true));
        x.paintedWindow(QRect(600, 200, 200, 100), {Qt::red});
        phone.link->requestScreenShare();
        QTRY_VERIFY_WITH_TIMEOUT(phone.store->session().remoteScreenShareActive, 10000);
        StreamClient viewer;
        QVERIFY(viewer.request(quint16(phone.store->session().screenSharePort)));
        QVERIFY(viewer.waitForFrames(2, 15000));
        const QImage frame = QImage::fromData(viewer.frames().last(), "JPEG");
        QCOMPARE(frame.size(), QSize(1280, 720));
        const QColor inWindow = frame.pixelColor(700, 250);
        QVERIFY2(inWindow.red() > 200 && inWindow.green() < 60 && inWindow.blue() < 60,
                 qPrintable(inWindow.name()));
        phone.link->stopPhoneScreenShare();
        QTRY_VERIFY(!computer.session().isScreenSharing);

        // The deck bound to the application in front comes up on the phone.
        const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString boundDeck = computer.decks().last().id;
        computer.updateDeckTargetApp(boundDeck, ownName.toUpper());
        QVERIFY(x.activate(x.inputWindow(QStringLiteral("Front"), QCoreApplication::applicationPid())));
        QTRY_COMPARE_WITH_TIMEOUT(phone.store->activeDeckId(), boundDeck, 10000);
        QVERIFY(phone.store->session().liveData.contains(QStringLiteral("statCpu")));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstLinuxCompanionEndToEnd)
#include "tst_linux_companion_end_to_end.moc"
