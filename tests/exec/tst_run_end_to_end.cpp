// Tiles run by a paired phone connection against the real host server, run handling and executor,
// with processes, OBS and HTTP endpoints standing in on loopback.
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/action_config.h"
#include "core/stored_document.h"
#include "exec/run_handler.h"
#include "executor_fixture.h"
#include "fake_obs_server.h"
#include "net/msg.h"
#include "net/phone_client.h"
#include "support/local_http_server.h"
#include "support/mac_host_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

// Answers every question the same way, at once or when released, and remembers what was asked.
class FixedAsker : public PermissionAsker {
public:
    FixedAsker() { m_release.setSingleShot(true); }
    QCoro::Task<Answer> ask(PermissionRequest request) override {
        asked << request.category;
        if (held) co_await qCoro(&m_release, &QTimer::timeout);
        co_return answer;
    }
    void release() { m_release.start(0); }
    Answer answer = Answer::allow;
    bool held = false;
    QStringList asked;

private:
    QTimer m_release;
};

QCoro::Task<std::optional<net::MacServer::RunOutcome>> runThrough(RunHandler* handler, QJsonObject tile,
                                                                  net::MacServer::RunWaiting waiting) {
    const std::optional<RunOutcome> outcome = co_await handler->handleRun(tile, waiting);
    if (!outcome) co_return std::nullopt;
    co_return net::MacServer::RunOutcome{outcome->message, outcome->status, outcome->tileId};
}

// The companion as the app wires it: the host's run hook is the run handler, whose toggles go to
// every paired phone.
struct Companion {
    MacHostFixture computer;
    FakeObsServer obs;
    testing::LocalHttpServer http;
    QTemporaryDir folder;
    FixedAsker asker;
    std::unique_ptr<RunHandler> handler;
    std::unique_ptr<WsPeer> phone;
    int requests = 0;

    Companion() {
        computer.processes.respond = [](const platform::FakeProcessRunner::Call& call) {
            platform::ProcessResult result;
            result.exitCode = 0;
            // The window-shortcut scripts report whether they found the window.
            if (call.arguments.join(u' ').contains(u"AppActivate"_s)) result.standardOutput = "success\r\n";
            return result;
        };
        computer.hooks.run = [this](const QJsonObject& tile, const net::MacServer::RunWaiting& waiting) {
            return runThrough(handler.get(), tile, waiting);
        };
        AppStore& store = computer.start();
        ExecutorOptions options;
        options.obs.url = obs.url();
        handler = std::make_unique<RunHandler>(
            store, computer.processes, asker,
            [this](const QCborMap& message) {
                computer.host->server()->broadcast(net::Msg::encode(message));
            },
            options);
        phone = computer.pairedPeer();
        if (!phone) qFatal("the phone did not pair");
    }

    // Sends a run message and waits for its result.
    QJsonObject run(const QString& type, const QJsonObject& config, const QString& tileId = u"tile_e2e"_s) {
        const QString requestId = u"req-"_s + QString::number(++requests);
        const QJsonObject tile{{u"id"_s, tileId},
                               {u"label"_s, u"Phone tile"_s},
                               {u"icon"_s, u"zap"_s},
                               {u"color"_s, u"ink"_s},
                               {u"actionType"_s, type},
                               {u"actionConfig"_s, config},
                               {u"requiresConfirmation"_s, false},
                               {u"position"_s, 0}};
        const QJsonObject message{{u"type"_s, u"run"_s}, {u"requestId"_s, requestId}, {u"tile"_s, tile}};
        phone->send(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        QJsonObject result;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& m : phone->ofType(u"result"_s)) {
                    if (m.value("requestId"_L1).toString() == requestId) result = m;
                }
                return !result.isEmpty();
            },
            10000);
        return result;
    }

    QJsonObject storedDocument() {
        computer.store->flushPendingSave();
        const QString text = computer.prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString());
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
};

}  // namespace

class TestRunEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<Companion> m_companion;

private slots:
    void initTestCase() {
        m_companion = std::make_unique<Companion>();
        for (const QString& category : permissionCategories()) {
            m_companion->computer.store->setPermission(category, PermStatus::allowed);
        }
    }

    void cleanupTestCase() { m_companion.reset(); }

    void everyActionType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");

        const QString ok = u"success"_s;
        const auto row = [](const char* name) -> QTestData& {
            return QTest::newRow(name) << QString::fromLatin1(name);
        };
        row("openApp") << QJsonObject{{u"appName"_s, u"Notepad"_s}} << u"Launched Notepad"_s << ok;
        row("openUrl") << QJsonObject{{u"url"_s, u"https://example.com/"_s}} << u"Opened example.com"_s << ok;
        row("shortcut") << QJsonObject{{u"shortcutName"_s, u"Export"_s}}
                        << u"Shortcut triggered (not natively supported on Windows)"_s << ok;
        row("shell") << QJsonObject{{u"command"_s, u"echo hi"_s}} << u"$ echo hi \u2192 exit 0"_s << ok;
        row("snippet") << QJsonObject{{u"text"_s, u"Thanks!"_s}} << u"Pasted 7 characters"_s << ok;
        row("media") << QJsonObject{{u"mediaCommand"_s, u"next"_s}} << u"Media command executed"_s << ok;
        row("volumeUp") << QJsonObject{} << u"Volume +10%"_s << ok;
        row("volumeDown") << QJsonObject{} << u"Volume -10%"_s << ok;
        row("muteMic") << QJsonObject{} << u"Microphone muted"_s << ok;
        row("muteSystem") << QJsonObject{} << u"Toggled system mute"_s << ok;
        row("toggleCamera") << QJsonObject{} << u"Opened Camera App"_s << ok;
        row("brightnessUp") << QJsonObject{} << u"Brightness Up"_s << ok;
        row("brightnessDown") << QJsonObject{} << u"Brightness Down"_s << ok;
        row("kbBrightnessUp") << QJsonObject{} << u"Keyboard brightness (hardware-dependent)"_s << ok;
        row("kbBrightnessDown") << QJsonObject{} << u"Keyboard brightness (hardware-dependent)"_s << ok;
        row("dictation") << QJsonObject{} << u"Triggered Dictation (Win+H)"_s << ok;
        row("screenshot") << QJsonObject{} << u"Screenshot saved to Desktop"_s << ok;
        row("timer") << QJsonObject{{u"minutes"_s, 5}} << u"Opened Clock App"_s << ok;
        row("meeting") << QJsonObject{{u"url"_s, u"https://meet.test/abc"_s}} << u"Opened meet.test/abc"_s
                       << ok;
        row("switchPage") << QJsonObject{{u"targetDeckId"_s, u"deck_x"_s}} << u"Switched deck page"_s << ok;
        row("delay") << QJsonObject{{u"ms"_s, 0}} << u"Delayed for 0 ms"_s << ok;
        row("macro") << QJsonObject{{u"actions"_s, QJsonArray{QJsonObject{{u"type"_s, u"volumeUp"_s}}, 7}}}
                     << u"Ran 2 actions"_s << ok;
        row("statCpu") << QJsonObject{} << u"Live data tile"_s << ok;
        row("statBattery") << QJsonObject{} << u"Live data tile"_s << ok;
        row("webhook") << QJsonObject{{u"url"_s, m_companion->http.url(u"/hook"_s)}}
                       << u"Webhook success: 200"_s << ok;
        row("hotkey") << QJsonObject{{u"hotkeyKey"_s, u"c"_s}, {u"hotkeyCtrl"_s, true}}
                      << u"Triggered hotkey"_s << ok;
        row("systemAction") << QJsonObject{{u"systemCommand"_s, u"lock"_s}} << u"Locked screen"_s << ok;
        row("obs") << QJsonObject{{u"obsCommand"_s, u"toggleStream"_s}}
                   << u"OBS: executed ToggleStream successfully"_s << ok;
        row("spotify") << QJsonObject{{u"spotifyCommand"_s, u"previous"_s}} << u"Media command executed"_s
                       << ok;
        row("zoom") << QJsonObject{{u"zoomCommand"_s, u"toggleVideo"_s}} << u"Zoom: executed action"_s << ok;
        row("discord") << QJsonObject{{u"discordCommand"_s, u"deafen"_s}} << u"Discord: executed action"_s
                       << ok;
        row("smartHome") << QJsonObject{{u"smartHomeProvider"_s, u"ifttt"_s},
                                        {u"smartHomeUrl"_s, m_companion->http.url(u"/trigger"_s)}}
                         << u"Smart Home: IFTTT triggered"_s << ok;
        row("openFolder") << QJsonObject{{u"folderPath"_s, m_companion->folder.path()}}
                          << u"Opened folder "_s + m_companion->folder.path() << ok;
        row("toggleRecording") << QJsonObject{} << u"Recording started"_s << ok;
    }

    void everyActionType() {
        QFETCH(QString, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        QFETCH(QString, status);

        Companion& c = *m_companion;
        const qsizetype deckSyncsBefore = c.phone->ofType(u"deckSync"_s).size();
        const QJsonObject result = c.run(type, config);
        QCOMPARE(result.value("tileId"_L1).toString(), u"tile_e2e"_s);
        QCOMPARE(result.value("message"_L1).toString(), message);
        QCOMPARE(result.value("status"_L1).toString(), status);

        // Every completed run is logged and saved; the decks did not change, so none are sent.
        const ActionResult& entry = c.computer.store->activity().first();
        QCOMPARE(entry.actionType, type);
        QCOMPARE(entry.message, message);
        QCOMPARE(entry.deviceName, u"Pixel"_s);
        QCOMPARE(c.phone->ofType(u"deckSync"_s).size(), deckSyncsBefore);
    }

    // The phone's seen every action type once, and the table above knows them all.
    void tableCoversEveryType() {
        QCOMPARE(m_companion->computer.store->activity().size(), kActionTypeCount);
        QCOMPARE(m_companion->storedDocument()[u"activity"_s].toArray().size(), kActionTypeCount);
    }

    void togglesReachThePhone() {
        Companion& c = *m_companion;
        const qsizetype before = c.phone->ofType(u"liveData"_s).size();
        QCOMPARE(c.run(u"muteMic"_s, {}).value("message"_L1).toString(), u"Microphone unmuted"_s);
        QVERIFY(QTest::qWaitFor([&] { return c.phone->ofType(u"liveData"_s).size() > before; }));
        const QJsonObject data = c.phone->ofType(u"liveData"_s).last().value("data"_L1).toObject();
        QCOMPARE(data, (QJsonObject{{u"muteMic"_s, u"false"_s},
                                    {u"toggleCamera"_s, u"false"_s},
                                    {u"toggleRecording"_s, u"true"_s}}));
    }

    void startTargetReachesCmdAsOneWord() {
        Companion& c = *m_companion;
        c.run(u"openUrl"_s, {{u"url"_s, u"https://a.test/?x=1&y=2"_s}});
        const platform::FakeProcessRunner::Call& call = c.computer.processes.calls.last();
        QCOMPARE(call.program, u"cmd.exe"_s);
        QCOMPARE(call.arguments, startWith(u"^\"https^://a.test/?x=1^&y=2^\""_s));
    }

    // While the question is open on the computer, the phone hears so and its run waits for the
    // answer, well past its own time limit.
    void aRunWaitsForTheQuestionsAnswer() {
        using namespace std::chrono_literals;
        Companion c;
        c.asker.held = true;
        net::PhoneClient::Limits limits;
        limits.run = 300ms;
        net::PhoneClient phone({}, limits);
        c.computer.host->generatePairingCode();
        const QString code = c.computer.store->session().pairingCode->code;
        QVERIFY(QCoro::waitFor(phone.connectAndPair(code, {}, u"127.0.0.1"_s, c.computer.port())).ok);
        QCborMap tile = QCborMap::fromJsonObject(
            QJsonObject{{u"id"_s, u"t"_s},
                        {u"label"_s, u"Build"_s},
                        {u"icon"_s, u"zap"_s},
                        {u"color"_s, u"ink"_s},
                        {u"actionType"_s, u"shell"_s},
                        {u"actionConfig"_s, QJsonObject{{u"command"_s, u"make"_s}}}});
        int told = 0;
        QCoro::Task<net::RunOutcome> run = phone.runTile(tile, {}, [&] { ++told; });
        QTRY_COMPARE(c.asker.asked, QStringList{u"shell"_s});
        QTRY_COMPARE(told, 1);
        QTest::qWait(900);  // three times the phone's own limit
        QVERIFY(!run.isReady());
        c.asker.release();
        QCOMPARE(QCoro::waitFor(run).status, u"success"_s);
    }

    void firstUseQuestionIsAskedOnceAndSaved() {
        Companion& c = *m_companion;
        c.computer.store->setPermission(u"shell"_s, PermStatus::ask);
        c.computer.store->setPermission(u"snippet"_s, PermStatus::ask);
        c.asker.answer = PermissionAsker::Answer::refuse;
        const QJsonObject refused = c.run(u"shell"_s, {{u"command"_s, u"dir"_s}});
        QCOMPARE(refused.value("message"_L1).toString(), u"Permission denied for Shell command"_s);
        QCOMPARE(refused.value("status"_L1).toString(), u"failed"_s);

        c.asker.answer = PermissionAsker::Answer::allow;
        QCOMPARE(c.run(u"snippet"_s, {{u"text"_s, u"ok"_s}}).value("message"_L1).toString(),
                 u"Pasted 2 characters"_s);
        QCOMPARE(c.run(u"shell"_s, {{u"command"_s, u"dir"_s}}).value("message"_L1).toString(),
                 u"Permission denied for Shell command"_s);
        QCOMPARE(c.asker.asked, (QStringList{u"shell"_s, u"snippet"_s}));

        const QJsonObject permissions = c.storedDocument()[u"permissions"_s].toObject();
        QCOMPARE(permissions[u"shell"_s].toString(), u"denied"_s);
        QCOMPARE(permissions[u"snippet"_s].toString(), u"allowed"_s);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestRunEndToEnd)
#include "tst_run_end_to_end.moc"
