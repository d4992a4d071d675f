#include <QCoroSignal>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "core/app_store.h"
#include "core/role_services.h"
#include "core/stored_document.h"
#include "exec/foreground_watcher.h"
#include "executor_fixture.h"
#include "expected_scripts.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/system_readings.h"
#include "support/counting_services.h"
#include "support/test_registry.h"

Q_DECLARE_METATYPE(corvanta::exec::MacEnv)
Q_DECLARE_METATYPE(corvanta::platform::ProcessResult)
Q_DECLARE_METATYPE(corvanta::Deck)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

using Call = platform::FakeProcessRunner::Call;

// A recording runner that can keep its answers back until the test releases them.
class HeldRunner : public QObject, public platform::FakeProcessRunner {
    Q_OBJECT

public:
    QCoro::Task<platform::ProcessResult> run(
        const QString& program, const QStringList& arguments,
        std::chrono::milliseconds timeLimit = kDefaultTimeLimit) override {
        const platform::ProcessResult result = co_await FakeProcessRunner::run(program, arguments, timeLimit);
        if (held) co_await qCoro(this, &HeldRunner::released);
        co_return result;
    }
    void release() {
        held = false;
        emit released();
    }

    bool held = false;

signals:
    void released();
};

platform::ProcessResult exited(int exitCode, const QByteArray& output = {}) {
    platform::ProcessResult result;
    result.exitCode = exitCode;
    result.standardOutput = output;
    return result;
}

platform::ProcessResult notStarted() {
    platform::ProcessResult result;
    result.startError = u"The system cannot find the file specified."_s;
    return result;
}

Deck deck(const QString& id, const std::optional<QString>& targetApp = std::nullopt) {
    Deck d;
    d.id = id;
    d.name = id;
    d.icon = u"layers"_s;
    d.targetApp = targetApp;
    return d;
}

// The running system's readings with the foreground application's names set by the test.
class NamedReadings : public platform::SystemReadings {
public:
    QStringList names;
    std::optional<QString> foregroundApp() override {
        return names.isEmpty() ? std::nullopt : std::optional(names.first());
    }
    QStringList foregroundAppNames() override { return names; }
    std::optional<int> batteryPercent() override { return std::nullopt; }
    std::optional<int> processorLoad() override { return std::nullopt; }
};

// A computer-role store on fakes with a watcher whose queries answer by script.
struct Fixture {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    HeldRunner runner;
    MacEnv env;
    bool hasEnv = true;
    bool connected = true;
    int deckSyncs = 0;
    QList<QCborMap> broadcasts;
    // Answers by script; a script without one exits 0 with no output.
    QHash<QString, platform::ProcessResult> answers;
    bool throwOnForeground = false;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ForegroundWatcher> watcher;

    explicit Fixture(bool isMac = true) {
        store = std::make_unique<AppStore>(isMac, AppStore::Platform{prefs, secrets}, [this](AppStore&) {
            return std::make_unique<CountingServices>(deckSyncs);
        });
        if (!QTest::qWaitFor([&] { return store->ready(); })) qFatal("store did not become ready");
        runner.respond = [this](const Call& call) {
            if (throwOnForeground && call.arguments.last() == expected::foregroundApp())
                throw std::runtime_error("runner broke");
            return answers.value(call.arguments.last(), exited(0));
        };
        watcher = std::make_unique<ForegroundWatcher>(
            *store, runner, [this]() -> const MacEnv* { return hasEnv ? &env : nullptr; },
            [this] { return connected; }, [this](const QCborMap& message) { broadcasts << message; });
    }

    void setDecks(const QList<Deck>& decks, const QString& activeDeckId) {
        store->replaceDecks(decks, activeDeckId);
        store->flushPendingSave();
        deckSyncs = 0;
    }
    void foreground(const platform::ProcessResult& result) {
        answers.insert(expected::foregroundApp(), result);
    }
    void foreground(const QByteArray& output) { foreground(exited(0, output)); }
    void battery(const platform::ProcessResult& result) { answers.insert(expected::battery(), result); }
    void processor(const platform::ProcessResult& result) { answers.insert(expected::processor(), result); }

    void poll() {
        broadcasts.clear();
        QCoro::waitFor(watcher->pollActiveApp());
    }
    QList<QCborMap> sent(const QString& type) const {
        QList<QCborMap> matching;
        for (const QCborMap& message : broadcasts) {
            if (message.value(u"type"_s).toString() == type) matching << message;
        }
        return matching;
    }
    QJsonObject storedDocument() {
        store->flushPendingSave();
        const QString text = prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString());
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
};

QStringList keysOf(const QCborMap& map) {
    QStringList keys;
    for (const QCborValue& key : map.keys()) keys << key.toString();
    return keys;
}

}  // namespace

class TestForegroundWatcher : public QObject {
    Q_OBJECT

private slots:
    // A sandboxed application's process may be unknown or wrong on the host, and a window may not
    // say its process at all: a deck bound to any of the application's names follows it.
    void decksFollowAnyNameOfTheApplication_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("switches");
        QTest::newRow("the process") << QStringList{u"firefox-esr"_s, u"Navigator"_s} << u"firefox-esr"_s
                                     << true;
        QTest::newRow("a Flatpak id")
            << QStringList{u"org.gimp.GIMP"_s, u"Gimp"_s} << u"org.gimp.GIMP"_s << true;
        QTest::newRow("the window class of a Flatpak")
            << QStringList{u"org.gimp.GIMP"_s, u"Gimp"_s} << u"gimp"_s << true;
        QTest::newRow("a window without a process")
            << QStringList{u"XTerm"_s, u"xterm"_s} << u" xterm "_s << true;
        QTest::newRow("a Snap") << QStringList{u"chrome"_s, u"chromium"_s} << u"Chromium"_s << true;
        QTest::newRow("no name matches") << QStringList{u"chrome"_s, u"chromium"_s} << u"firefox"_s << false;
        QTest::newRow("a part of a name is not the name")
            << QStringList{u"org.gimp.GIMP"_s} << u"GIMP"_s << false;
        QTest::newRow("nothing in front") << QStringList{} << u"firefox"_s << false;
    }
    void decksFollowAnyNameOfTheApplication() {
        QFETCH(QStringList, names);
        QFETCH(QString, target);
        QFETCH(bool, switches);
        Fixture f;
        NamedReadings readings;
        readings.names = names;
        f.watcher->setReadings(&readings);
        f.setDecks({deck(u"a"_s), deck(u"b"_s, target)}, u"a"_s);
        f.poll();
        QCOMPARE(f.store->activeDeckId(), switches ? u"b"_s : u"a"_s);
        QCOMPARE(f.sent(u"forceDeck"_s).size(), switches ? 1 : 0);
        QCOMPARE(f.store->session().lastActiveApp,
                 names.isEmpty() ? std::nullopt : std::optional(names.first()));
        QCOMPARE(f.runner.calls.size(), 0);  // the readings replace every query
    }

    void pollRunsThreeQueriesInOrder() {
        Fixture f;
        f.poll();
        QCOMPARE(f.runner.calls.size(), 3);
        const QList<QStringList> expectedArguments{powerShell(expected::foregroundApp()),
                                                   powerShell(expected::battery()),
                                                   powerShell(expected::processor())};
        for (qsizetype i = 0; i < f.runner.calls.size(); ++i) {
            QCOMPARE(f.runner.calls[i].program, u"powershell"_s);
            QCOMPARE(f.runner.calls[i].arguments, expectedArguments[i]);
            QVERIFY(!f.runner.calls[i].detached);
        }
    }

    void pollNeedsAnOpenConnectionOnTheComputer_data() {
        QTest::addColumn<bool>("isMac");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("hasCheck");
        QTest::newRow("no open connection") << true << false << true;
        QTest::newRow("no server to ask") << true << true << false;
        QTest::newRow("phone role") << false << true << true;
    }
    void pollNeedsAnOpenConnectionOnTheComputer() {
        QFETCH(bool, isMac);
        QFETCH(bool, connected);
        QFETCH(bool, hasCheck);
        Fixture f(isMac);
        f.connected = connected;
        if (!hasCheck) {
            f.watcher = std::make_unique<ForegroundWatcher>(
                *f.store, f.runner, [&f]() -> const MacEnv* { return &f.env; },
                ForegroundWatcher::ConnectionCheck(),
                [&f](const QCborMap& message) { f.broadcasts << message; });
        }
        f.foreground("Code");
        f.poll();
        QVERIFY(f.runner.calls.isEmpty());
        QVERIFY(f.broadcasts.isEmpty());
        QVERIFY(!f.store->session().lastActiveApp);
        QVERIFY(f.store->session().liveData.isEmpty());
        QVERIFY(!f.watcher->polling());
    }

    void foregroundApplicationPicksItsDeck_data() {
        QTest::addColumn<QList<Deck>>("decks");
        QTest::addColumn<QString>("activeBefore");
        QTest::addColumn<platform::ProcessResult>("foreground");
        QTest::addColumn<QString>("activeAfter");
        QTest::addColumn<std::optional<QString>>("lastActiveApp");

        const QList<Deck> bound{deck(u"a"_s), deck(u"b"_s, u"Code"_s), deck(u"c"_s, u"chrome"_s)};
        QTest::newRow("bound application")
            << bound << u"a"_s << exited(0, "Code\r\n") << u"b"_s << std::optional(u"Code"_s);
        QTest::newRow("target with blanks and other case")
            << QList<Deck>{deck(u"a"_s), deck(u"b"_s, u"  CODE \t"_s)} << u"a"_s << exited(0, "code")
            << u"b"_s << std::optional(u"code"_s);
        QTest::newRow("first of two bound decks")
            << QList<Deck>{deck(u"a"_s), deck(u"b"_s, u"code"_s), deck(u"c"_s, u"Code"_s)} << u"a"_s
            << exited(0, "Code") << u"b"_s << std::optional(u"Code"_s);
        QTest::newRow("unbound application keeps the deck")
            << bound << u"c"_s << exited(0, "notepad") << u"c"_s << std::optional(u"notepad"_s);
        QTest::newRow("empty target binds nothing")
            << QList<Deck>{deck(u"a"_s), deck(u"b"_s, u""_s)} << u"a"_s << exited(0, "x") << u"a"_s
            << std::optional(u"x"_s);
        QTest::newRow("no application in front")
            << bound << u"a"_s << exited(0, " \r\n") << u"a"_s << std::optional<QString>();
        QTest::newRow("query failed")
            << bound << u"a"_s << exited(1, "Code") << u"a"_s << std::optional<QString>();
        QTest::newRow("powershell missing")
            << bound << u"a"_s << notStarted() << u"a"_s << std::optional<QString>();
    }
    void foregroundApplicationPicksItsDeck() {
        QFETCH(QList<Deck>, decks);
        QFETCH(QString, activeBefore);
        QFETCH(platform::ProcessResult, foreground);
        QFETCH(QString, activeAfter);
        QFETCH(std::optional<QString>, lastActiveApp);

        Fixture f;
        f.setDecks(decks, activeBefore);
        f.foreground(foreground);
        QSignalSpy notified(f.store.get(), &AppStore::stateChanged);
        const int writesBefore = f.prefs.writeCount;
        f.poll();

        QCOMPARE(f.store->activeDeckId(), activeAfter);
        QCOMPARE(f.store->session().lastActiveApp, lastActiveApp);
        QCOMPARE(f.deckSyncs, 0);
        const QList<QCborMap> forced = f.sent(u"forceDeck"_s);
        if (activeAfter == activeBefore) {
            QVERIFY(forced.isEmpty());
            QCOMPARE(notified.size(), 0);
            f.store->flushPendingSave();
            QCOMPARE(f.prefs.writeCount, writesBefore);
        } else {
            QCOMPARE(forced.size(), 1);
            QCOMPARE(keysOf(forced[0]), (QStringList{u"type"_s, u"deckId"_s}));
            QCOMPARE(forced[0].value(u"deckId"_s).toString(), activeAfter);
            QCOMPARE(notified.size(), 1);
            QCOMPARE(f.storedDocument().value("activeDeckId"_L1).toString(), activeAfter);
        }
    }

    void deckFollowsOnlyChangesOfApplication() {
        Fixture f;
        f.setDecks({deck(u"a"_s), deck(u"b"_s, u"Code"_s)}, u"a"_s);
        f.foreground("Code");
        f.poll();
        QCOMPARE(f.store->activeDeckId(), u"b"_s);

        // Chosen by hand while the same application stays in front: later polls leave it.
        f.store->setActiveDeck(u"a"_s);
        f.poll();
        QCOMPARE(f.store->activeDeckId(), u"a"_s);
        QVERIFY(f.sent(u"forceDeck"_s).isEmpty());

        // Same name in other case counts as another application.
        f.foreground("code");
        f.poll();
        QCOMPARE(f.store->activeDeckId(), u"b"_s);
        QCOMPARE(f.sent(u"forceDeck"_s).size(), 1);

        f.foreground("notepad");
        f.poll();
        QCOMPARE(f.store->activeDeckId(), u"b"_s);
        QVERIFY(f.sent(u"forceDeck"_s).isEmpty());

        // Back to the bound application while its deck is still active: nothing to tell.
        f.foreground("Code");
        f.poll();
        QCOMPARE(f.store->activeDeckId(), u"b"_s);
        QVERIFY(f.sent(u"forceDeck"_s).isEmpty());
        QCOMPARE(f.store->session().lastActiveApp, std::optional(u"Code"_s));
    }

    void liveValuesAreMeasured_data() {
        QTest::addColumn<platform::ProcessResult>("battery");
        QTest::addColumn<platform::ProcessResult>("processor");
        QTest::addColumn<QStringList>("expectedKeys");
        QTest::addColumn<QString>("statBattery");
        QTest::addColumn<QString>("statCpu");

        const QStringList all{u"muteMic"_s, u"statBattery"_s, u"statCpu"_s, u"toggleCamera"_s,
                              u"toggleRecording"_s};
        const QStringList noBattery{u"muteMic"_s, u"statCpu"_s, u"toggleCamera"_s, u"toggleRecording"_s};
        const QStringList noCpu{u"muteMic"_s, u"statBattery"_s, u"toggleCamera"_s, u"toggleRecording"_s};
        QTest::newRow("both measured")
            << exited(0, "87\r\n") << exited(0, " 12 ") << all << u"87%"_s << u"12%"_s;
        QTest::newRow("no battery: empty output")
            << exited(0, "\r\n") << exited(0, "5") << noBattery << QString() << u"5%"_s;
        QTest::newRow("no battery: query failed")
            << exited(1, "87") << exited(0, "5") << noBattery << QString() << u"5%"_s;
        QTest::newRow("no battery: powershell missing")
            << notStarted() << exited(0, "5") << noBattery << QString() << u"5%"_s;
        QTest::newRow("two processors")
            << exited(0, "100") << exited(0, "12\r\n30\r\n") << noCpu << u"100%"_s << QString();
        QTest::newRow("fraction") << exited(0, "100") << exited(0, "12.5") << noCpu << u"100%"_s << QString();
        QTest::newRow("negative") << exited(0, "100") << exited(0, "-3") << noCpu << u"100%"_s << QString();
        QTest::newRow("words") << exited(0, "100") << exited(0, "n/a") << noCpu << u"100%"_s << QString();
        QTest::newRow("leading zero") << exited(0, "07") << exited(0, "0") << all << u"7%"_s << u"0%"_s;
    }
    void liveValuesAreMeasured() {
        QFETCH(platform::ProcessResult, battery);
        QFETCH(platform::ProcessResult, processor);
        QFETCH(QStringList, expectedKeys);
        QFETCH(QString, statBattery);
        QFETCH(QString, statCpu);

        Fixture f;
        f.battery(battery);
        f.processor(processor);
        f.poll();

        const QMap<QString, QString>& live = f.store->session().liveData;
        QCOMPARE(live.keys(), expectedKeys);
        QCOMPARE(live.value(u"statBattery"_s), statBattery);
        QCOMPARE(live.value(u"statCpu"_s), statCpu);
        QCOMPARE(live.value(u"muteMic"_s), u"false"_s);
        QCOMPARE(live.value(u"toggleCamera"_s), u"true"_s);
        QCOMPARE(live.value(u"toggleRecording"_s), u"false"_s);

        QCOMPARE(f.broadcasts.size(), 1);
        const QCborMap& message = f.broadcasts[0];
        QCOMPARE(keysOf(message), (QStringList{u"type"_s, u"data"_s}));
        QCOMPARE(message.value(u"type"_s).toString(), u"liveData"_s);
        const QCborMap data = message.value(u"data"_s).toMap();
        QCOMPARE(keysOf(data), expectedKeys);
        for (const QString& key : expectedKeys) QCOMPARE(data.value(key).toString(), live.value(key));
    }

    void togglesComeFromTheExecutor_data() {
        QTest::addColumn<bool>("hasEnv");
        QTest::addColumn<MacEnv>("env");
        QTest::addColumn<QStringList>("flags");  // muteMic, toggleCamera, toggleRecording
        QTest::newRow("fresh executor") << true << MacEnv{} << QStringList{u"false"_s, u"true"_s, u"false"_s};
        QTest::newRow("all flipped") << true << MacEnv{true, false, true}
                                     << QStringList{u"true"_s, u"false"_s, u"true"_s};
        QTest::newRow("no executor") << false << MacEnv{} << QStringList{u"false"_s, u"false"_s, u"false"_s};
    }
    void togglesComeFromTheExecutor() {
        QFETCH(bool, hasEnv);
        QFETCH(MacEnv, env);
        QFETCH(QStringList, flags);
        Fixture f;
        f.hasEnv = hasEnv;
        f.env = env;
        f.poll();
        const QMap<QString, QString>& live = f.store->session().liveData;
        QCOMPARE((QStringList{live.value(u"muteMic"_s), live.value(u"toggleCamera"_s),
                              live.value(u"toggleRecording"_s)}),
                 flags);
    }

    void liveDataIsSentOnlyWhenSomethingChanged() {
        Fixture f;
        f.battery(exited(0, "80"));
        f.processor(exited(0, "10"));
        QSignalSpy notified(f.store.get(), &AppStore::stateChanged);
        f.poll();
        QCOMPARE(f.sent(u"liveData"_s).size(), 1);

        f.poll();
        QVERIFY(f.broadcasts.isEmpty());

        // A value that can no longer be measured keeps its last reading and is no change.
        f.battery(exited(1));
        f.poll();
        QVERIFY(f.broadcasts.isEmpty());
        QCOMPARE(f.store->session().liveData.value(u"statBattery"_s), u"80%"_s);

        // One change sends the whole map, the kept reading included.
        f.env.micMuted = true;
        f.poll();
        QCOMPARE(f.broadcasts.size(), 1);
        const QCborMap data = f.broadcasts[0].value(u"data"_s).toMap();
        QCOMPARE(keysOf(data), f.store->session().liveData.keys());
        QCOMPARE(data.value(u"statBattery"_s).toString(), u"80%"_s);
        QCOMPARE(data.value(u"statCpu"_s).toString(), u"10%"_s);
        QCOMPARE(data.value(u"muteMic"_s).toString(), u"true"_s);

        // Live values are for the phones; the computer's own screens are not told.
        QCOMPARE(notified.size(), 0);
        QCOMPARE(f.deckSyncs, 0);
    }

    void foregroundFailureStillMeasures_data() {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<platform::ProcessResult>("foreground");
        QTest::newRow("runner throws") << true << exited(0);
        QTest::newRow("powershell missing") << false << notStarted();
        QTest::newRow("query failed") << false << exited(1, "oops");
    }
    void foregroundFailureStillMeasures() {
        QFETCH(bool, throws);
        QFETCH(platform::ProcessResult, foreground);
        Fixture f;
        f.setDecks({deck(u"a"_s), deck(u"b"_s, u"oops"_s)}, u"a"_s);
        f.throwOnForeground = throws;
        f.foreground(foreground);
        f.battery(exited(0, "50"));
        f.poll();
        QCOMPARE(f.runner.calls.size(), 3);
        QCOMPARE(f.store->activeDeckId(), u"a"_s);
        QCOMPARE(f.sent(u"liveData"_s).size(), 1);
        QCOMPARE(f.store->session().liveData.value(u"statBattery"_s), u"50%"_s);
        QVERIFY(!f.watcher->polling());
    }

    void tickDuringPollStartsNothing() {
        Fixture f;
        f.runner.held = true;
        QCoro::Task<> first = f.watcher->pollActiveApp();
        QCOMPARE(f.runner.calls.size(), 1);
        QVERIFY(f.watcher->polling());

        QCoro::Task<> second = f.watcher->pollActiveApp();
        QVERIFY(second.isReady());
        QCOMPARE(f.runner.calls.size(), 1);

        f.runner.release();
        QCoro::waitFor(first);
        QCOMPARE(f.runner.calls.size(), 3);
        QVERIFY(!f.watcher->polling());

        // Once the poll is over the next tick polls again.
        f.poll();
        QCOMPARE(f.runner.calls.size(), 6);
    }

    void watcherGoneDuringPoll() {
        Fixture f;
        f.runner.held = true;
        QCoro::Task<> poll = f.watcher->pollActiveApp();
        f.watcher.reset();
        f.runner.release();
        QCoro::waitFor(poll);
        QCOMPARE(f.runner.calls.size(), 1);
        QVERIFY(!f.store->session().lastActiveApp);
        QVERIFY(f.broadcasts.isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestForegroundWatcher)
#include "tst_foreground_watcher.moc"
