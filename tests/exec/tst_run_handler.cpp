#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "core/action_config.h"
#include "core/app_store.h"
#include "core/role_services.h"
#include "core/stored_document.h"
#include "exec/run_handler.h"
#include "exec/run_permission.h"
#include "executor_fixture.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/counting_services.h"
#include "support/local_http_server.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

// Puts every question on hold until the test answers it.
class ScriptedAsker : public QObject, public PermissionAsker {
    Q_OBJECT

public:
    QCoro::Task<Answer> ask(PermissionRequest request) override {
        asked << request;
        const int answer = co_await qCoro(this, &ScriptedAsker::answered);
        co_return static_cast<Answer>(answer);
    }
    void answer(Answer answer) { emit answered(static_cast<int>(answer)); }

    QList<PermissionRequest> asked;

signals:
    void answered(int answer);
};

QJsonObject tileJson(const QString& type, const QJsonObject& config = {}, const QString& id = u"tile_1"_s) {
    return {{u"id"_s, id},          {u"label"_s, u"Clean build"_s}, {u"icon"_s, u"terminal"_s},
            {u"color"_s, u"ink"_s}, {u"actionType"_s, type},        {u"actionConfig"_s, config}};
}

struct Fixture {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    platform::FakeProcessRunner runner;
    ScriptedAsker asker;
    int deckSyncs = 0;
    QList<QCborMap> broadcasts;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<RunHandler> handler;

    Fixture() {
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets}, [this](AppStore&) {
            return std::make_unique<CountingServices>(deckSyncs);
        });
        if (!QTest::qWaitFor([&] { return store->ready(); })) qFatal("store did not become ready");
        handler = std::make_unique<RunHandler>(*store, runner, asker,
                                               [this](const QCborMap& message) { broadcasts << message; });
    }

    QCoro::Task<std::optional<RunOutcome>> start(const QJsonObject& tile) { return handler->handleRun(tile); }
    std::optional<RunOutcome> run(const QJsonObject& tile) { return QCoro::waitFor(start(tile)); }

    PermStatus permission(const QString& category) const { return store->permissions().status(category); }
    QJsonObject storedDocument() {
        store->flushPendingSave();
        const QString text = prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString());
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
};

RunOutcome denied(const QString& label, const QString& tileId = u"tile_1"_s) {
    return {u"Permission denied for "_s + label, u"failed"_s, tileId};
}

}  // namespace

class TestRunHandler : public QObject {
    Q_OBJECT

private slots:
    void allowedFirstUse() {
        Fixture f;
        f.runner.respond = [](const platform::FakeProcessRunner::Call&) {
            platform::ProcessResult result;
            result.exitCode = 0;
            result.standardOutput = "built\r\n";
            return result;
        };
        QCoro::Task<std::optional<RunOutcome>> run =
            f.start(tileJson(u"shell"_s, {{u"command"_s, u"make"_s}}));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1; }));
        QCOMPARE(f.asker.asked[0].tileLabel, u"Clean build"_s);
        QCOMPARE(f.asker.asked[0].category, u"shell"_s);
        QCOMPARE(f.asker.asked[0].actionLabel, u"Shell command"_s);
        QVERIFY(f.runner.calls.isEmpty());

        f.asker.answer(PermissionAsker::Answer::allow);
        QCOMPARE(QCoro::waitFor(run), (RunOutcome{u"built"_s, u"success"_s, u"tile_1"_s}));
        QCOMPARE(f.runner.calls.size(), 1);
        QCOMPARE(f.permission(u"shell"_s), PermStatus::allowed);
        QCOMPARE(f.storedDocument()[u"permissions"_s].toObject()[u"shell"_s].toString(), u"allowed"_s);

        // Later runs are not asked again.
        QCOMPARE(f.run(tileJson(u"shell"_s, {{u"command"_s, u"make"_s}}))->status, u"success"_s);
        QCOMPARE(f.asker.asked.size(), 1);
        QCOMPARE(f.runner.calls.size(), 2);
    }

    void refusedOrDismissedFirstUse_data() {
        QTest::addColumn<PermissionAsker::Answer>("answer");
        QTest::newRow("refused") << PermissionAsker::Answer::refuse;
        QTest::newRow("dismissed") << PermissionAsker::Answer::dismissed;
    }

    void refusedOrDismissedFirstUse() {
        QFETCH(PermissionAsker::Answer, answer);
        Fixture f;
        QCoro::Task<std::optional<RunOutcome>> run =
            f.start(tileJson(u"shell"_s, {{u"command"_s, u"make"_s}}));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1; }));
        f.asker.answer(answer);
        QCOMPARE(QCoro::waitFor(run), denied(u"Shell command"_s));
        QVERIFY(f.runner.calls.isEmpty());
        QCOMPARE(f.permission(u"shell"_s), PermStatus::denied);

        const QJsonObject document = f.storedDocument();
        QCOMPARE(document[u"permissions"_s].toObject()[u"shell"_s].toString(), u"denied"_s);
        const QJsonArray activity = document[u"activity"_s].toArray();
        QCOMPARE(activity.size(), 1);
        QCOMPARE(activity[0].toObject()[u"status"_s].toString(), u"failed"_s);
        QCOMPARE(activity[0].toObject()[u"message"_s].toString(), u"Permission denied for Shell command"_s);

        // From now on refused without a question.
        QCOMPARE(f.run(tileJson(u"shell"_s)), denied(u"Shell command"_s));
        QCOMPARE(f.asker.asked.size(), 1);
    }

    // Runs of a category whose question is open wait for it and follow its answer.
    void runsWaitForTheOpenQuestion_data() {
        QTest::addColumn<PermissionAsker::Answer>("answer");
        QTest::newRow("allowed") << PermissionAsker::Answer::allow;
        QTest::newRow("refused") << PermissionAsker::Answer::refuse;
    }

    void runsWaitForTheOpenQuestion() {
        QFETCH(PermissionAsker::Answer, answer);
        Fixture f;
        QCoro::Task<std::optional<RunOutcome>> first = f.start(tileJson(u"muteMic"_s, {}, u"a"_s));
        QCoro::Task<std::optional<RunOutcome>> second = f.start(tileJson(u"muteMic"_s, {}, u"b"_s));
        // Another category gets a question of its own meanwhile.
        QCoro::Task<std::optional<RunOutcome>> camera = f.start(tileJson(u"toggleCamera"_s, {}, u"c"_s));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 2; }));
        QCOMPARE(f.asker.asked[0].category, u"microphone"_s);
        QCOMPARE(f.asker.asked[1].category, u"camera"_s);
        QVERIFY(f.store->activity().isEmpty());

        f.asker.answer(answer);  // answers both open questions
        const std::optional<RunOutcome> a = QCoro::waitFor(first);
        const std::optional<RunOutcome> b = QCoro::waitFor(second);
        QCoro::waitFor(camera);
        QCOMPARE(f.asker.asked.size(), 2);
        if (answer == PermissionAsker::Answer::allow) {
            // Both ran, one after the other on the same toggle.
            QCOMPARE(QSet<QString>({a->message, b->message}),
                     QSet<QString>({u"Microphone muted"_s, u"Microphone unmuted"_s}));
            QCOMPARE(f.permission(u"microphone"_s), PermStatus::allowed);
        } else {
            QCOMPARE(a, denied(u"Mute Mic"_s, u"a"_s));
            QCOMPARE(b, denied(u"Mute Mic"_s, u"b"_s));
            QCOMPARE(f.permission(u"microphone"_s), PermStatus::denied);
        }
        QCOMPARE(f.store->activity().size(), 3);
    }

    void deniedCategoryLeavesTheToggleAlone() {
        Fixture f;
        f.store->setPermission(u"camera"_s, PermStatus::denied);
        QCOMPARE(f.run(tileJson(u"toggleCamera"_s)), denied(u"Camera"_s));
        QCOMPARE(f.handler->executor().env().cameraOn, true);
        QVERIFY(f.broadcasts.isEmpty());
        QVERIFY(f.runner.calls.isEmpty());
        QVERIFY(f.asker.asked.isEmpty());
    }

    // The label is the type's first catalog entry, whatever command the tile carries.
    void deniedMediaNamesTheFirstMediaEntry() {
        Fixture f;
        f.store->setPermission(u"media"_s, PermStatus::denied);
        QCOMPARE(f.run(tileJson(u"media"_s, {{u"mediaCommand"_s, u"next"_s}})), denied(u"Previous"_s));
        QCOMPARE(f.run(tileJson(u"volumeUp"_s)), denied(u"Vol +"_s));
    }

    // The question shows what will run, not only the label the phone chose; whatever starts a program
    // or reaches a service of the computer's own asks first.
    void questionShowsWhatWillRun_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("detail");
        QTest::newRow("shell") << u"shell"_s << QJsonObject{{u"command"_s, u"id"_s}} << u"shell"_s << u"id"_s;
        QTest::newRow("desktop entry")
            << u"openApp"_s << QJsonObject{{u"appPath"_s, u"/home/u/.local/share/applications/x.desktop"_s}}
            << u"openApp"_s << u"/home/u/.local/share/applications/x.desktop"_s;
        QTest::newRow("file address") << u"openUrl"_s << QJsonObject{{u"url"_s, u"file:///tmp/run.sh"_s}}
                                      << u"openUrl"_s << u"file:///tmp/run.sh"_s;
        QTest::newRow("meeting address") << u"meeting"_s << QJsonObject{{u"url"_s, u"file:///tmp/run.sh"_s}}
                                         << u"meeting"_s << u"file:///tmp/run.sh"_s;
        QTest::newRow("shutdown") << u"systemAction"_s << QJsonObject{{u"systemCommand"_s, u"shutdown"_s}}
                                  << u"system"_s << u"shutdown"_s;
        QTest::newRow("webhook to loopback")
            << u"webhook"_s
            << QJsonObject{{u"method"_s, u"DELETE"_s}, {u"url"_s, u"http://127.0.0.1:9200/all"_s}}
            << u"localService"_s << u"DELETE http://127.0.0.1:9200/all"_s;
        QTest::newRow("webhook to localhost")
            << u"webhook"_s << QJsonObject{{u"url"_s, u"http://LOCALHOST:8080/"_s}} << u"localService"_s
            << u"POST http://LOCALHOST:8080/"_s;
        QTest::newRow("webhook to IPv6 loopback")
            << u"webhook"_s << QJsonObject{{u"url"_s, u"http://[::1]:8080/"_s}} << u"localService"_s
            << u"POST http://[::1]:8080/"_s;
        QTest::newRow("smart home on this computer")
            << u"smartHome"_s << QJsonObject{{u"smartHomeUrl"_s, u"http://localhost:8123/api"_s}}
            << u"localService"_s << u"http://localhost:8123/api"_s;
    }
    void questionShowsWhatWillRun() {
        QFETCH(QString, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, category);
        QFETCH(QString, detail);
        Fixture f;
        QJsonObject tile = tileJson(type, config);
        tile[u"label"_s] = u"Volume up"_s;
        QCoro::Task<std::optional<RunOutcome>> run = f.start(tile);
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1; }));
        QCOMPARE(f.asker.asked[0].tileLabel, u"Volume up"_s);
        QCOMPARE(f.asker.asked[0].category, category);
        QCOMPARE(f.asker.asked[0].detail, detail);
        f.asker.answer(PermissionAsker::Answer::refuse);
        QCOMPARE(QCoro::waitFor(run)->status, u"failed"_s);
        QVERIFY(f.runner.calls.isEmpty());
    }

    // Requests to other machines are the phone's own business, as before.
    void requestsElsewhereAreNotGuarded() {
        for (const QString& url : {u"https://example.org/hook"_s, u"http://192.168.1.20:8123/api"_s}) {
            Tile webhook;
            webhook.actionType = ActionType::webhook;
            webhook.actionConfig = {{u"url"_s, url}};
            QVERIFY2(!runPermission(webhook), qPrintable(url));
        }
    }

    // A run held by a question says so to the phone that asked, each time it starts to wait.
    void runsHeldByAQuestionSayTheyWait() {
        Fixture f;
        QList<std::chrono::milliseconds> told;
        const RunHandler::Waiting waiting = [&](std::chrono::milliseconds life) { told << life; };
        QCoro::Task<std::optional<RunOutcome>> first = f.handler->handleRun(tileJson(u"shell"_s), waiting);
        QCoro::Task<std::optional<RunOutcome>> second = f.handler->handleRun(tileJson(u"shell"_s), waiting);
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1 && told.size() == 2; }));
        QCOMPARE(told.first(), std::chrono::milliseconds(PermissionAsker::kQuestionLife));
        f.asker.answer(PermissionAsker::Answer::refuse);
        QCoro::waitFor(first);
        QCoro::waitFor(second);

        f.store->setPermission(u"microphone"_s, PermStatus::allowed);
        QCoro::waitFor(f.handler->handleRun(tileJson(u"muteMic"_s), waiting));
        QCOMPARE(told.size(), 2);
    }

    // A question whose life ended with nobody at the computer refuses its run and decides nothing.
    void anUnansweredQuestionDecidesNothing() {
        Fixture f;
        QCoro::Task<std::optional<RunOutcome>> run = f.start(tileJson(u"shell"_s));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1; }));
        f.asker.answer(PermissionAsker::Answer::unanswered);
        QCOMPARE(QCoro::waitFor(run), denied(u"Shell command"_s));
        QCOMPARE(f.permission(u"shell"_s), PermStatus::ask);
        QCoro::Task<std::optional<RunOutcome>> again = f.start(tileJson(u"shell"_s));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 2; }));
        f.asker.answer(PermissionAsker::Answer::refuse);
        QCoro::waitFor(again);
    }

    void typesWithoutCategoryAreNeverRefused() {
        Fixture f;
        for (const QString& category : permissionCategories())
            f.store->setPermission(category, PermStatus::denied);
        QCOMPARE(f.run(tileJson(u"brightnessUp"_s)),
                 (RunOutcome{u"Brightness Up"_s, u"success"_s, u"tile_1"_s}));
        QVERIFY(f.asker.asked.isEmpty());
    }

    void togglesArePublished() {
        Fixture f;
        f.store->setPermission(u"microphone"_s, PermStatus::allowed);
        QSignalSpy notified(f.store.get(), &AppStore::stateChanged);
        QCOMPARE(f.run(tileJson(u"muteMic"_s))->message, u"Microphone muted"_s);
        QCOMPARE(f.broadcasts.size(), 1);
        QCOMPARE(
            QString::fromUtf8(QJsonDocument(f.broadcasts[0].toJsonObject()).toJson(QJsonDocument::Compact)),
            u"{\"data\":{\"muteMic\":\"true\",\"toggleCamera\":\"true\",\"toggleRecording\":\"false\"},"
            u"\"type\":\"liveData\"}"_s);
        QCOMPARE(f.broadcasts[0].value(u"type"_s).toString(), u"liveData"_s);
        QCOMPARE(f.store->session().liveData.value(u"muteMic"_s), u"true"_s);
        QVERIFY(notified.size() >= 2);  // the toggles, then the activity entry

        QCOMPARE(f.run(tileJson(u"toggleRecording"_s))->status, u"success"_s);
        QCOMPARE(f.broadcasts.size(), 2);
        QCOMPARE(f.store->session().liveData.value(u"toggleRecording"_s), u"true"_s);

        // A toggle inside a macro flips the same state but publishes nothing.
        const QJsonObject macro{{u"actions"_s, QJsonArray{QJsonObject{{u"type"_s, u"muteMic"_s}}}}};
        QCOMPARE(f.run(tileJson(u"macro"_s, macro))->message, u"Ran 1 actions"_s);
        QCOMPARE(f.handler->executor().env().micMuted, false);
        QCOMPARE(f.broadcasts.size(), 2);
    }

    void macroStepsMeetThePermissionRule() {
        Fixture f;
        const QJsonObject macro{
            {u"actions"_s, QJsonArray{QJsonObject{{u"type"_s, u"volumeUp"_s}},
                                      QJsonObject{{u"type"_s, u"shell"_s},
                                                  {u"config"_s, QJsonObject{{u"command"_s, u"x"_s}}}}}}};
        QCoro::Task<std::optional<RunOutcome>> run = f.start(tileJson(u"macro"_s, macro));
        QVERIFY(QTest::qWaitFor([&] { return f.asker.asked.size() == 1; }));
        QCOMPARE(f.asker.asked[0].tileLabel, u"Clean build"_s);
        QCOMPARE(f.asker.asked[0].category, u"shell"_s);
        f.asker.answer(PermissionAsker::Answer::refuse);
        QCOMPARE(QCoro::waitFor(run), (RunOutcome{u"Step 2 failed: Permission denied for Shell command"_s,
                                                  u"failed"_s, u"tile_1"_s}));
        QCOMPARE(f.runner.calls.size(), 1);  // the volume step only
        QCOMPARE(f.permission(u"shell"_s), PermStatus::denied);
        QCOMPARE(f.store->activity().size(), 1);  // one entry, for the macro
    }

    void activityEntry() {
        Fixture f;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(f.run(tileJson(u"switchPage"_s)),
                 (RunOutcome{u"Switched deck page"_s, u"success"_s, u"tile_1"_s}));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(f.store->activity().size(), 1);
        const ActionResult& entry = f.store->activity().first();
        QVERIFY2(QRegularExpression(u"^res_[0-9a-f]{8}$"_s).match(entry.id).hasMatch(), qPrintable(entry.id));
        QCOMPARE(entry.tileId, u"tile_1"_s);
        QCOMPARE(entry.tileLabel, u"Clean build"_s);
        QCOMPARE(entry.deviceName, u"device"_s);
        QCOMPARE(entry.actionType, u"switchPage"_s);
        QCOMPARE(entry.status, u"success"_s);
        QCOMPARE(entry.message, u"Switched deck page"_s);
        QCOMPARE(entry.startedAt, entry.completedAt);
        QVERIFY(entry.startedAt >= before && entry.startedAt <= after);
        QCOMPARE(f.deckSyncs, 0);  // a run changes no deck: the phones are not sent the decks again

        Device phone;
        phone.id = u"dev_1"_s;
        phone.name = u"Ann's Phone"_s;
        Device older = phone;
        older.name = u"Old Phone"_s;
        f.store->replaceDevices({phone, older});
        f.run(tileJson(u"switchPage"_s));
        QCOMPARE(f.store->activity().first().deviceName, u"Ann's Phone"_s);
        QCOMPARE(f.deckSyncs, 0);
    }

    void activityKeepsTheNewestSixty() {
        Fixture f;
        for (int i = 0; i < 61; ++i) f.run(tileJson(u"statCpu"_s, {}, u"t"_s + QString::number(i)));
        QCOMPARE(f.store->activity().size(), 60);
        QCOMPARE(f.store->activity().first().tileId, u"t60"_s);
        QCOMPARE(f.store->activity().last().tileId, u"t1"_s);
        const QJsonArray stored = f.storedDocument()[u"activity"_s].toArray();
        QCOMPARE(stored.size(), 60);
        QCOMPARE(stored.first().toObject()[u"tileId"_s].toString(), u"t60"_s);
    }

    void executorFailuresAreLoggedLikeSuccesses() {
        Fixture f;
        f.runner.respond = [](const platform::FakeProcessRunner::Call&) {
            platform::ProcessResult result;
            result.startError = u"powershell is missing"_s;
            return result;
        };
        const RunOutcome failed{u"Execution error: powershell is missing"_s, u"failed"_s, u"tile_1"_s};
        QCOMPARE(f.run(tileJson(u"brightnessDown"_s)), failed);
        QCOMPARE(f.store->activity().first().message, failed.message);
    }

    void unreadableTileGetsNoResult_data() {
        QTest::addColumn<QJsonObject>("tile");
        QJsonObject noId = tileJson(u"shell"_s);
        noId.remove(u"id"_s);
        QTest::newRow("no id") << noId;
        QTest::newRow("empty") << QJsonObject();
        QJsonObject badConfig = tileJson(u"shell"_s);
        badConfig.insert(u"actionConfig"_s, u"command"_s);
        QTest::newRow("configuration not a map") << badConfig;
    }

    void unreadableTileGetsNoResult() {
        QFETCH(QJsonObject, tile);
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Run with an unreadable tile: "_s));
        QCOMPARE(f.run(tile), std::optional<RunOutcome>());
        QVERIFY(f.store->activity().isEmpty());
        QCOMPARE(f.deckSyncs, 0);
    }

    void unknownTypeRunsAsOpenApp() {
        Fixture f;
        f.store->setPermission(u"openApp"_s, PermStatus::allowed);
        const std::optional<RunOutcome> outcome = f.run(tileJson(u"teleport"_s, {{u"appName"_s, u"Maps"_s}}));
        QCOMPARE(outcome->message, u"Launched Maps"_s);
        QCOMPARE(f.store->activity().first().actionType, u"openApp"_s);
    }

    // A server that echoes its request: the header credential reaches neither the result nor the log.
    void credentialsStayOutOfTheLog() {
        testing::LocalHttpServer server;
        server.respond = [](const testing::LocalHttpServer::Request& request) {
            return testing::LocalHttpServer::Response{500, request.header("Authorization")};
        };
        Fixture f;
        f.store->setPermission(u"localService"_s, PermStatus::allowed);  // the server is on loopback
        const QString secret = u"Bearer sk-live-1234567890"_s;
        const QJsonObject config{{u"url"_s, server.url()},
                                 {u"headers"_s, QString(u"{\"Authorization\": \""_s + secret + u"\"}"_s)}};
        const std::optional<RunOutcome> outcome = f.run(tileJson(u"webhook"_s, config));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(outcome->message.startsWith(u"Webhook failed: HTTP 500\n"_s));
        QVERIFY(!outcome->message.contains(u"sk-live-1234567890"_s));
        const QJsonDocument activity(f.storedDocument()[u"activity"_s].toArray());
        QVERIFY(!activity.toJson().contains("sk-live-1234567890"));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestRunHandler)
#include "tst_run_handler.moc"
