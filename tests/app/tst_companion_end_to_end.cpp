// A phone-role store paired with the companion's services, both in this process over loopback: the
// phone moves, clicks, scrolls and types, watches the screen stream, follows the foreground watcher
// and gets application icons.
#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTest>

#include "exec/app_icon.h"
#include "net/msg.h"
#include "remote/capture_scripts.h"
#include "ui/stream/screen_stream.h"
#include "support/companion_fixture.h"
#include "support/remote_stream_client.h"
#include "support/ws_peer.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;
using Injected = platform::RecordingInputInjector;

namespace {

QCborMap message(std::initializer_list<std::pair<QString, QCborValue>> fields) {
    QCborMap map;
    for (const auto& [key, value] : fields) map.insert(key, value);
    return map;
}

}  // namespace

class TstCompanionEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void phoneDrivesPointerKeysAndText() {
        CompanionFixture f;
        QVERIFY(f.startAndPair());
        net::PhoneLink& phone = *f.phone.link;

        phone.requestRemoteInput(
            message({{u"type"_s, u"remoteMoveRelative"_s}, {u"dx"_s, 3.9}, {u"dy"_s, -2.2}}));
        phone.requestRemoteInput(message({{u"type"_s, u"remoteClickExt"_s}, {u"button"_s, u"right"_s}}));
        phone.requestRemoteInput(message({{u"type"_s, u"remoteScrollExt"_s}, {u"dy"_s, 2}}));
        phone.requestRemoteInput(
            message({{u"type"_s, u"remoteShortcut"_s}, {u"shortcut"_s, u"returnKey"_s}}));
        phone.requestRemoteInput(net::Msg::remoteClick(0, 0.25, 0.75));
        phone.requestRemoteInput(message({{u"type"_s, u"remoteMove"_s}, {u"x"_s, 1}, {u"y"_s, 0.5}}));
        phone.requestRemoteInput(message({{u"type"_s, u"remoteScroll"_s}, {u"dx"_s, 0}, {u"dy"_s, 1}}));
        phone.requestRemoteInput(net::Msg::remoteText(u"Hé 👋"_s));

        QTRY_COMPARE(f.inputLines(),
                     (QStringList{u"click 0.25 0.75 0"_s, u"move 1.0 0.5"_s, u"scroll 0 -3"_s,
                                  u"text "_s + QString::fromLatin1(u"Hé 👋"_s.toUtf8().toBase64())}));
        QCOMPARE(f.injector.calls,
                 (QList<Injected::Call>{Injected::mouse(0x0001, 6, quint32(-4), 0),
                                        Injected::mouse(0x0008, 0, 0, 0), Injected::mouse(0x0010, 0, 0, 0),
                                        Injected::mouse(0x0800, 0, 0, 30)}));
        QCOMPARE(f.keys.pressed, QList<quint8>{0x0D});
    }

    void phoneStartsWatchesAndStopsTheStream() {
        CompanionFixture f;
        f.answers.insert(remote::displayQueryScript(),
                         "{\"id\":1,\"name\":\"DISPLAY1\",\"width\":1280,\"height\":720,\"x\":0,\"y\":0,"
                         "\"isMain\":true}");
        QVERIFY(f.startAndPair());
        QTRY_COMPARE(f.computer->session().selectedDisplayId, std::optional<int>(1));

        f.phone.link->requestScreenShare();
        QTRY_VERIFY(f.phone.store->session().remoteScreenShareActive);
        QVERIFY(f.computer->session().isScreenSharing);
        const quint16 port = quint16(f.phone.store->session().screenSharePort);
        QCOMPARE(port, f.services->capture().info().port);

        // The phone on the secure link watches through it: its viewer takes the captured frames, and
        // they stop when it leaves.
        {
            ScreenStream viewer;
            viewer.setStore(f.phone.store.get());
            QTRY_VERIFY(viewer.framesReceived() >= 2);  // the stand-in's frames are not pictures
            QVERIFY(!viewer.connecting() && !viewer.failed());
            QCOMPARE(f.services->host().server()->screenWatcherCount(), 1);
        }
        QTRY_COMPARE(f.services->host().server()->screenWatcherCount(), 0);

        // The stream port is not encrypted: a phone paired over the secure link does not open it to its
        // address. A plain phone's address may watch; another address of this machine may not.
        StreamClient secureOnly;
        QVERIFY(secureOnly.request(port, "GET", "/stream"));
        QVERIFY(secureOnly.waitForClose());
        QVERIFY(secureOnly.received.isEmpty());
        const auto plainPhone = f.pairPlainPhone();
        QVERIFY(plainPhone);
        StreamClient viewer;
        QVERIFY(viewer.request(port, "GET", "/stream"));
        QVERIFY(viewer.waitForFrames(2));
        StreamClient stranger;
        QVERIFY(stranger.request(port, "GET", "/stream", QHostAddress(u"127.0.0.2"_s)));
        QVERIFY(stranger.waitForClose());
        QVERIFY(stranger.received.isEmpty());  // dropped as it connects, before any answer

        // A share that ends ends the secure viewer too, as it ends the plain response.
        ScreenStream secureViewer;
        secureViewer.setStore(f.phone.store.get());
        QTRY_VERIFY(secureViewer.framesReceived() >= 1);
        f.phone.link->stopPhoneScreenShare();
        QVERIFY(!f.phone.store->session().remoteScreenShareActive);
        QTRY_VERIFY(!f.computer->session().isScreenSharing);
        QVERIFY(viewer.waitForClose());
        QVERIFY(secureViewer.failed());
        QCOMPARE(secureViewer.errorText(), u"Stream ended."_s);
        QTRY_COMPARE(f.services->host().server()->screenWatcherCount(), 0);
    }

    // A beacon is a hint from anyone: a stranger answering with the computer's name and a stream of
    // its own at the announced port gets no viewer, and the phone watches the paired computer.
    void theViewerWatchesOnlyThePairedComputer() {
        CompanionFixture f;
        QVERIFY(f.startAndPair());
        f.phone.link->requestScreenShare();
        QTRY_VERIFY(f.phone.store->session().remoteScreenShareActive);
        QTcpServer stranger;
        QVERIFY(stranger.listen(QHostAddress(u"127.0.0.2"_s), quint16(f.phone.store->session().screenSharePort)));
        f.phone.store->session().foundMac = FoundMac{u"DESK-PC"_s, u"127.0.0.2"_s};
        f.phone.store->notifyListeners();

        ScreenStream viewer;
        viewer.setStore(f.phone.store.get());
        QTRY_VERIFY(viewer.framesReceived() >= 2);
        QVERIFY(!stranger.hasPendingConnections());
    }

    void pollSwitchesThePhonesDeckAndSendsLiveValues() {
        CompanionFixture f;
        f.answers.insert(exec::ForegroundWatcher::kForegroundAppScript, "Code\r\n");
        f.answers.insert(exec::ForegroundWatcher::kBatteryScript, "87\r\n");
        f.answers.insert(exec::ForegroundWatcher::kProcessorScript, "12\r\n");
        QVERIFY(f.startAndPair());
        const QString boundDeck = f.computer->decks().last().id;
        QVERIFY(boundDeck != f.computer->activeDeckId());
        f.computer->updateDeckTargetApp(boundDeck, u" code "_s);

        QTRY_COMPARE(f.phone.store->activeDeckId(), boundDeck);
        QTRY_COMPARE(f.phone.store->session().liveData,
                     (QMap<QString, QString>{{u"statBattery"_s, u"87%"_s},
                                             {u"statCpu"_s, u"12%"_s},
                                             {u"muteMic"_s, u"false"_s},
                                             {u"toggleCamera"_s, u"true"_s},
                                             {u"toggleRecording"_s, u"false"_s}}));
        QCOMPARE(f.computer->activeDeckId(), boundDeck);
    }

    // The foreground queries run for paired phones only; a connection that never paired (anyone on
    // the network can open one) starts no PowerShell.
    void pollWaitsForAPairedPhone() {
        CompanionFixture f;
        QVERIFY(f.startComputer());
        WsPeer stranger;
        QVERIFY(stranger.open(f.services->host().server()->port()) && stranger.waitForCount(1));
        const auto foregroundQueries = [&f] {
            return std::count_if(f.processes.calls.cbegin(), f.processes.calls.cend(), [](const auto& call) {
                return call.arguments.value(3) == exec::ForegroundWatcher::kForegroundAppScript;
            });
        };
        QTest::qWait(300);  // six poll intervals
        QCOMPARE(foregroundQueries(), 0);
        QCOMPARE(f.computer->connectionState(), u"notPaired"_s);

        f.phone.start();
        QVERIFY(f.pair());
        QTRY_VERIFY(foregroundQueries() > 0);
    }

    void iconsComeFromTheComputerInBothRoles() {
        CompanionFixture f;
        const QString path = u"C:\\Users\\Dee's PC\\Start Menu\\Editor.lnk"_s;
        QVERIFY(f.startAndPair());
        // What the icon script printed for that path: recognised by the path inside the script.
        f.processes.respond = [path](const platform::FakeProcessRunner::Call& call) {
            platform::ProcessResult result;
            result.exitCode = 0;
            const QString script = call.arguments.value(3);
            if (script.contains(u"[ShellIcon]::Of("_s) &&
                script.contains(QString::fromLatin1(
                    QByteArray(reinterpret_cast<const char*>(path.utf16()), path.size() * 2).toBase64())))
                result.standardOutput = QByteArray("\x89PNG icon").toBase64() + "\r\n";
            return result;
        };

        QCOMPARE(QCoro::waitFor(f.phone.store->getAppIcon(path)), std::optional<QByteArray>("\x89PNG icon"));
        QCOMPARE(QCoro::waitFor(f.computer->getAppIcon(path)), std::optional<QByteArray>("\x89PNG icon"));
        QCOMPARE(QCoro::waitFor(f.phone.store->getAppIcon(u"C:\\missing.exe"_s)), std::nullopt);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstCompanionEndToEnd)
#include "tst_companion_end_to_end.moc"
