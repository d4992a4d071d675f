// The desktop actions on Linux, through the executor: exact argument lists (desktop entries run by
// their Exec line, xdg-open with one argument), the sound, power and session programs, keys, and a
// clear "Not available on Linux" wherever a needed program is missing.
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>

#include "core/starter_decks.h"
#include "exec/linux/linux_desktop_actions.h"
#include "exec/linux/linux_remote_shortcuts.h"
#include "executor_fixture.h"
#include "fake_mpris_player.h"
#include "support/private_session_bus.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using Modifier = platform::DesktopKeys::Modifier;
using namespace Qt::StringLiterals;

namespace {

// Records every key request; a window named in `windows` can be activated.
class RecordingDesktopKeys : public platform::DesktopKeys {
public:
    std::optional<QString> pressKey(const QString& key, const QList<Modifier>& modifiers) override {
        pressed.append({key, modifiers});
        return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> typeText(QString text) override {
        typed += text;
        co_return typingProblem;
    }
    std::optional<QString> activateWindow(const QString& title) override {
        if (!windows.contains(title)) return title + QStringLiteral(" window not found");
        activated.append(title);
        return std::nullopt;
    }
    std::optional<QString> toggleShowDesktop() override {
        ++desktopToggles;
        return std::nullopt;
    }

    QList<std::pair<QString, QList<Modifier>>> pressed;
    QString typed;
    std::optional<QString> typingProblem;  // what typing answers
    QStringList windows;
    QStringList activated;
    int desktopToggles = 0;
};

// A stand-in program that writes its arguments, each followed by a NUL byte, to `record`.
QString recorder(const QString& path, const QString& record) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record.toUtf8() + "'\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList recorded(const QString& record) {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<nothing ran>")};
    QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
    arguments.removeLast();
    return arguments;
}

QStringList words(const char* text) {
    return QString::fromUtf8(text).split(u' ');
}

// The Linux actions behind an executor, with the programs in `installed` (name → path) only.
struct LinuxFixture {
    RecordingDesktopKeys keys;
    QHash<QString, QString> installed;
    QStringList launched;
    platform::FakeProcessRunner runner;
    std::unique_ptr<LinuxDesktopActions> actions;
    std::unique_ptr<ActionExecutor> executor;
    QString sessionId = QStringLiteral("7");
    // No session bus unless a test connects one.
    QDBusConnection bus{QStringLiteral("corvanta-test-no-bus")};
    QString desktop = QStringLiteral("GNOME");
    QList<platform::DesktopEntry> entries;
    QStringList screenshots;
    QThread* screenshotThread = nullptr;
    QTemporaryDir pictures;

    explicit LinuxFixture(bool realLaunch = false) {
        LinuxDesktopOptions options;
        options.findProgram = [this](const QString& name) { return installed.value(name); };
        if (!realLaunch) {
            options.launch = [this](QString program,
                                    QStringList arguments) -> QCoro::Task<std::optional<QString>> {
                launched << program + u' ' + arguments.join(u' ');
                co_return std::nullopt;
            };
        }
        options.sessionId = [this] { return sessionId; };
        options.applications = [this] { return entries; };
        options.sessionBus = [this] { return bus; };
        options.currentDesktop = [this] { return desktop; };
        options.picturesFolder = [this] { return pictures.path(); };
        options.saveScreenshot = [this](const QString& path) -> std::optional<QString> {
            screenshots << path;
            screenshotThread = QThread::currentThread();
            return std::nullopt;
        };
        actions = std::make_unique<LinuxDesktopActions>(runner, keys, options);
        ExecutorOptions executorOptions;
        executorOptions.desktop = actions.get();
        executor = std::make_unique<ActionExecutor>(runner, executorOptions);
    }

    void install(const QStringList& names) {
        for (const QString& name : names) installed.insert(name, QStringLiteral("/usr/bin/") + name);
    }

    ActionReply run(ActionType type, const QJsonObject& config = {}) {
        return QCoro::waitFor(executor->run(ExecutorFixture::tile(type, config)));
    }

    QList<QStringList> calls() const {
        QList<QStringList> all;
        for (const auto& call : runner.calls) all.append(QStringList{call.program} + call.arguments);
        return all;
    }

    // Answers by the call's program and first arguments; anything else exits 0 without output.
    void answer(const QHash<QString, std::pair<int, QByteArray>>& byCall) {
        runner.respond = [byCall](const platform::FakeProcessRunner::Call& call) {
            platform::ProcessResult result;
            result.exitCode = 0;
            const QString key = call.program + u' ' + call.arguments.value(0);
            if (const auto it = byCall.constFind(key); it != byCall.constEnd()) {
                result.exitCode = it->first;
                (it->first == 0 ? result.standardOutput : result.standardError) = it->second;
            }
            return result;
        };
    }
};

}  // namespace

class TstLinuxDesktopActions : public QObject {
    Q_OBJECT

private slots:
    void desktopEntryRunsItsExactArguments() {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("argv"));
        const QString program = recorder(dir.filePath(QStringLiteral("my apps/record it")), record);
        const QString entryPath = dir.filePath(QStringLiteral("recorder.desktop"));
        QFile entry(entryPath);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + program.toUtf8() +
                    "\" --title=%c \"two  words\" %U --path=\"$HOME\" 50%%\n");
        entry.close();

        LinuxFixture f(true);
        f.installed.insert(program, program);
        const ActionReply reply =
            f.run(ActionType::openApp, {{QStringLiteral("appPath"), entryPath},
                                        {QStringLiteral("appName"), QStringLiteral("Recorder")}});
        QCOMPARE(reply, ActionReply::success(QStringLiteral("Launched Recorder")));
        QTRY_COMPARE(recorded(record),
                     (QStringList{QStringLiteral("--title=Recorder"), QStringLiteral("two  words"),
                                  QStringLiteral("--path=$HOME"), QStringLiteral("50%")}));
    }

    void applicationsThatAreNotThereStartNothing_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");
        QTest::newRow("bare name found on the path")
            << QJsonObject{{QStringLiteral("appName"), QStringLiteral("OBS")}}
            << QStringLiteral("Launched OBS");
        QTest::newRow("bare name of nothing installed")
            << QJsonObject{{QStringLiteral("appName"), QStringLiteral("Final Cut Pro")}}
            << QStringLiteral("Couldn\u2019t open Final Cut Pro: no such application is installed");
        QTest::newRow("a Windows shortcut")
            << QJsonObject{{QStringLiteral("appName"), QStringLiteral("Paint")},
                           {QStringLiteral("appPath"), QStringLiteral("C:\\Paint.lnk")}}
            << QStringLiteral("Couldn\u2019t open Paint: no such application is installed");
        QTest::newRow("nothing named") << QJsonObject{} << QStringLiteral("No application specified");
    }
    void applicationsThatAreNotThereStartNothing() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        LinuxFixture f;
        f.install({QStringLiteral("obs")});
        const ActionReply reply = f.run(ActionType::openApp, config);
        QCOMPARE(reply.message, message);
        QCOMPARE(f.launched,
                 reply.succeeded() ? QStringList{QStringLiteral("/usr/bin/obs ")} : QStringList{});
    }

    void xdgOpenGetsExactlyTheAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("command substitution")
            << QStringLiteral("https://example.com/?q=$(touch pwned)&a=1;b=`id`");
        QTest::newRow("quotes and separators") << QStringLiteral("\"; rm -rf ~; echo \"");
        QTest::newRow("blanks and tabs") << QStringLiteral("https://a b\tc");
        QTest::newRow("line break") << QStringLiteral("https://x/\nsecond line");
        QTest::newRow("file address") << QStringLiteral("file:///etc/hostname");
    }
    void xdgOpenGetsExactlyTheAddress() {
        QFETCH(QString, url);
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("argv"));
        LinuxFixture f(true);
        f.installed.insert(QStringLiteral("xdg-open"),
                           recorder(dir.filePath(QStringLiteral("xdg-open")), record));
        const ActionReply reply = f.run(ActionType::openUrl, {{QStringLiteral("url"), url}});
        QVERIFY(reply.succeeded());
        QTRY_COMPARE(recorded(record), QStringList{url});
    }

    void optionLikeAddressesAndFoldersNeverReachXdgOpenAsOptions() {
        LinuxFixture f;
        f.install({QStringLiteral("xdg-open")});
        QCOMPARE(f.run(ActionType::openUrl, {{QStringLiteral("url"), QStringLiteral("--manual")}}),
                 ActionReply::failed(QStringLiteral("Couldn\u2019t open URL")));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("-rf")));
        QDir::setCurrent(dir.path());
        QCOMPARE(f.run(ActionType::openFolder, {{QStringLiteral("folderPath"), QStringLiteral("-rf")}}),
                 ActionReply::success(QStringLiteral("Opened folder -rf")));
        QCOMPARE(f.launched,
                 QStringList{QStringLiteral("/usr/bin/xdg-open ") + dir.filePath(QStringLiteral("-rf"))});
    }

    void missingProgramsAnswerNotAvailable_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, ActionType type, QJsonObject config, const char* what) {
            QTest::newRow(name) << int(type) << config
                                << QStringLiteral("Not available on Linux: ") + QString::fromUtf8(what);
        };
        const auto system = [](const char* command) {
            return QJsonObject{{QStringLiteral("systemCommand"), QString::fromUtf8(command)}};
        };
        row("volume", ActionType::volumeUp, {}, "volume needs wpctl (PipeWire) or pactl (PulseAudio)");
        row("mute", ActionType::muteSystem, {}, "muting needs wpctl (PipeWire) or pactl (PulseAudio)");
        row("microphone", ActionType::muteMic, {},
            "the microphone needs wpctl (PipeWire) or pactl (PulseAudio)");
        row("keyboard light", ActionType::kbBrightnessUp, {}, "keyboard brightness needs brightnessctl");
        // A brightness or media key pressed into a desktop that may ignore it proves nothing.
        row("brightness", ActionType::brightnessUp, {}, "brightness needs brightnessctl");
        row("media without a session bus", ActionType::media,
            {{QStringLiteral("mediaCommand"), QStringLiteral("next")}},
            "media control needs the desktop's session bus");
        row("spotify without a session bus", ActionType::spotify,
            {{QStringLiteral("spotifyCommand"), QStringLiteral("playpause")}},
            "media control needs the desktop's session bus");
        row("terminal", ActionType::openApp, {{QStringLiteral("appName"), QStringLiteral("Terminal")}},
            "no terminal emulator is installed");
        row("web browser", ActionType::openApp, {{QStringLiteral("appName"), QStringLiteral("Web Browser")}},
            "no default web browser is set");
        row("dictation", ActionType::dictation, {}, "dictation");
        row("recording", ActionType::toggleRecording, {}, "the system's screen recording");
        row("macOS shortcut", ActionType::shortcut, {}, "Shortcuts are a macOS app");
        row("camera", ActionType::toggleCamera, {},
            "no camera app (Snapshot, Cheese, Kamoso, guvcview) is installed");
        row("clock", ActionType::timer, {}, "no clock app (GNOME Clocks, KClock) is installed");
        row("address", ActionType::openUrl, {{QStringLiteral("url"), QStringLiteral("https://a.b")}},
            "opening addresses needs xdg-open (xdg-utils)");
        row("lock", ActionType::systemAction, system("lock"), "loginctl is not installed");
        row("restart", ActionType::systemAction, system("restart"), "systemctl is not installed");
        row("dark mode", ActionType::systemAction, system("toggleDarkMode"), "dark mode needs gsettings");
        row("mission control", ActionType::systemAction, system("missionControl"), "Mission Control");
    }
    void missingProgramsAnswerNotAvailable() {
        QFETCH(int, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        LinuxFixture f;
        QCOMPARE(f.run(ActionType(type), config), ActionReply::failed(message));
        QCOMPARE(f.calls(), QList<QStringList>{});
        QCOMPARE(f.launched, QStringList{});
        QCOMPARE(f.executor->env().micMuted, false);
        QCOMPARE(f.executor->env().cameraOn, true);
    }

    void soundGoesThroughWpctlElsePactl() {
        LinuxFixture f;
        f.install({QStringLiteral("wpctl"), QStringLiteral("pactl")});
        f.answer({{QStringLiteral("wpctl get-volume"), {0, "Volume: 0.55\n"}}});
        QCOMPARE(f.run(ActionType::volumeUp), ActionReply::success(QStringLiteral("Volume 55%")));
        QCOMPARE(f.calls(), (QList<QStringList>{words("wpctl set-volume -l 1.0 @DEFAULT_AUDIO_SINK@ 10%+"),
                                                words("wpctl get-volume @DEFAULT_AUDIO_SINK@")}));

        f.runner.calls.clear();
        f.answer({{QStringLiteral("wpctl get-volume"), {0, "Volume: 0.40 [MUTED]\n"}}});
        QCOMPARE(f.run(ActionType::muteMic), ActionReply::success(QStringLiteral("Microphone muted")));
        QCOMPARE(f.calls(), (QList<QStringList>{words("wpctl set-mute @DEFAULT_AUDIO_SOURCE@ toggle"),
                                                words("wpctl get-volume @DEFAULT_AUDIO_SOURCE@")}));
        QCOMPARE(f.executor->env().micMuted, true);

        f.runner.calls.clear();
        f.answer({{QStringLiteral("wpctl set-volume"), {1, "Could not find object\n"}}});
        QCOMPARE(
            f.run(ActionType::volumeDown),
            ActionReply::failed(QStringLiteral("The volume could not be changed: Could not find object")));

        // Without wpctl, PulseAudio's tool (which PipeWire also answers).
        f.installed.remove(QStringLiteral("wpctl"));
        f.runner.calls.clear();
        f.answer(
            {{QStringLiteral("pactl get-sink-volume"), {0, "Volume: front-left: 26214 /  40% / -23.88 dB\n"}},
             {QStringLiteral("pactl get-sink-mute"), {0, "Mute: no\n"}}});
        QCOMPARE(f.run(ActionType::volumeDown), ActionReply::success(QStringLiteral("Volume 40%")));
        QCOMPARE(f.run(ActionType::muteSystem), ActionReply::success(QStringLiteral("System sound unmuted")));
        QCOMPARE(f.calls(), (QList<QStringList>{words("pactl set-sink-volume @DEFAULT_SINK@ -10%"),
                                                words("pactl get-sink-volume @DEFAULT_SINK@"),
                                                words("pactl set-sink-mute @DEFAULT_SINK@ toggle"),
                                                words("pactl get-sink-mute @DEFAULT_SINK@")}));
    }

    void systemCommandsRunTheirProgramsByArgumentList_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QString>("message");
        QTest::newRow("lock") << QStringLiteral("lock") << words("loginctl lock-session")
                              << QStringLiteral("Locked screen");
        QTest::newRow("sleep") << QStringLiteral("sleep") << words("systemctl suspend")
                               << QStringLiteral("Computer sleeping");
        QTest::newRow("restart") << QStringLiteral("restart") << words("systemctl reboot")
                                 << QStringLiteral("Restarting");
        QTest::newRow("shutdown") << QStringLiteral("shutdown") << words("systemctl poweroff")
                                  << QStringLiteral("Shutting down");
        QTest::newRow("logout") << QStringLiteral("logout") << words("loginctl terminate-session 7")
                                << QStringLiteral("Logged out");
        QTest::newRow("trash") << QStringLiteral("emptyTrash") << words("gio trash --empty")
                               << QStringLiteral("Emptied Trash");
        QTest::newRow("screen saver") << QStringLiteral("screensaver") << words("loginctl lock-session")
                                      << QStringLiteral("Started screen saver");
    }
    void systemCommandsRunTheirProgramsByArgumentList() {
        QFETCH(QString, command);
        QFETCH(QStringList, argv);
        QFETCH(QString, message);
        LinuxFixture f;
        f.install({QStringLiteral("loginctl"), QStringLiteral("systemctl"), QStringLiteral("gio")});
        QCOMPARE(f.run(ActionType::systemAction, {{QStringLiteral("systemCommand"), command}}),
                 ActionReply::success(message));
        QCOMPARE(f.calls(), QList<QStringList>{argv});

        // A refusal is said, never reported as done.
        f.answer({{argv.first() + u' ' + argv.value(1), {1, "Access denied\n"}}});
        QVERIFY(!f.run(ActionType::systemAction, {{QStringLiteral("systemCommand"), command}}).succeeded());
    }

    void keysGoToTheFocusedApplication() {
        LinuxFixture f;
        const auto hotkey = [&](const QString& key, bool ctrl, bool shift, bool opt, bool cmd) {
            return f.run(ActionType::hotkey, {{QStringLiteral("hotkeyKey"), key},
                                              {QStringLiteral("hotkeyCtrl"), ctrl},
                                              {QStringLiteral("hotkeyShift"), shift},
                                              {QStringLiteral("hotkeyOpt"), opt},
                                              {QStringLiteral("hotkeyCmd"), cmd}});
        };
        QCOMPARE(hotkey(QStringLiteral(" T "), true, true, false, false),
                 ActionReply::success(QStringLiteral("Triggered hotkey")));
        QCOMPARE(hotkey(QStringLiteral("F5"), false, false, true, true).status, QStringLiteral("success"));
        QCOMPARE(hotkey(QStringLiteral("Return"), false, false, false, false).status,
                 QStringLiteral("success"));
        QCOMPARE(hotkey(QStringLiteral("ab"), true, false, false, false),
                 ActionReply::failed(QStringLiteral("Unsupported key: ab")));
        QCOMPARE(hotkey(QString(), true, false, false, false),
                 ActionReply::failed(QStringLiteral("No key specified")));
        QCOMPARE(f.keys.pressed, (QList<std::pair<QString, QList<Modifier>>>{
                                     {QStringLiteral("t"), {Modifier::control, Modifier::shift}},
                                     {QStringLiteral("F5"), {Modifier::alt, Modifier::super}},
                                     {QStringLiteral("Return"), {}}}));

        f.keys.pressed.clear();
        QCOMPARE(f.run(ActionType::snippet, {{QStringLiteral("text"), QStringLiteral("Grüße 👋")}}),
                 ActionReply::success(QStringLiteral("Pasted 8 characters")));
        QCOMPARE(f.keys.typed, QStringLiteral("Grüße 👋"));
        QCOMPARE(f.run(ActionType::systemAction,
                       {{QStringLiteral("systemCommand"), QStringLiteral("showDesktop")}}),
                 ActionReply::success(QStringLiteral("Show Desktop")));
        QCOMPARE(f.keys.pressed, (QList<std::pair<QString, QList<Modifier>>>{}));
        QCOMPARE(f.keys.desktopToggles, 1);

        // Meeting apps get their own shortcuts in their own window.
        f.keys.pressed.clear();
        QCOMPARE(f.run(ActionType::zoom, {{QStringLiteral("zoomCommand"), QStringLiteral("muteMic")}}),
                 ActionReply::failed(QStringLiteral("Zoom window not found")));
        f.keys.windows = QStringList{QStringLiteral("Zoom")};
        QCOMPARE(f.run(ActionType::zoom, {{QStringLiteral("zoomCommand"), QStringLiteral("muteMic")}}),
                 ActionReply::success(QStringLiteral("Zoom: executed action")));
        QCOMPARE(f.keys.pressed,
                 (QList<std::pair<QString, QList<Modifier>>>{{QStringLiteral("a"), {Modifier::alt}}}));
        QCOMPARE(f.calls(), QList<QStringList>{});
    }

    // Typing that lost characters is a failure with the keyboard's own words, never "Pasted"; the
    // screenshot is grabbed and written away from the event loop's thread.
    void typingAndScreenshotsTellWhatHappened() {
        LinuxFixture f;
        f.keys.typingProblem = QStringLiteral("Typed 3 of 5 characters; the keyboard has no key for ✓😀");
        QCOMPARE(
            f.run(ActionType::snippet, {{QStringLiteral("text"), QStringLiteral("ab✓c😀")}}),
            ActionReply::failed(QStringLiteral("Typed 3 of 5 characters; the keyboard has no key for ✓😀")));

        QCOMPARE(f.run(ActionType::screenshot, {}).status, QStringLiteral("success"));
        QCOMPARE(f.screenshots.size(), 1);
        QVERIFY(f.screenshotThread);
        QVERIFY(f.screenshotThread != QThread::currentThread());
    }

    void toolsWhereInstalledRunByArgumentList() {
        LinuxFixture f;
        f.install({QStringLiteral("brightnessctl"), QStringLiteral("cheese")});
        QCOMPARE(f.run(ActionType::brightnessDown), ActionReply::success(QStringLiteral("Brightness Down")));
        QCOMPARE(f.run(ActionType::kbBrightnessUp),
                 ActionReply::success(QStringLiteral("Keyboard brightness up")));
        QCOMPARE(f.run(ActionType::shell, {{QStringLiteral("command"), QStringLiteral("echo 'a b' | wc -c")}})
                     .status,
                 QStringLiteral("success"));
        QCOMPARE(f.calls(), (QList<QStringList>{words("brightnessctl --class=backlight set 10%-"),
                                                words("brightnessctl --device=*::kbd_backlight set 10%+"),
                                                {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                 QStringLiteral("echo 'a b' | wc -c")}}));
        QCOMPARE(f.run(ActionType::toggleCamera), ActionReply::success(QStringLiteral("Opened Camera App")));
        QCOMPARE(f.executor->env().cameraOn, false);
        QCOMPARE(f.launched, QStringList{QStringLiteral("/usr/bin/cheese ")});
        QCOMPARE(f.run(ActionType::shell, {{QStringLiteral("command"), QStringLiteral("sudo reboot")}}),
                 ActionReply::failed(QStringLiteral("Blocked: command matched a dangerous pattern")));
    }

    // Media tiles speak MPRIS to the players on the session bus (here a bus and players of the
    // test's own): the command reaches the player that matters, and only its answer is the reply.
    void mediaGoesToThePlayerThatMatters_data() {
        QTest::addColumn<QStringList>("players");  // name:status, "!" after the status: it refuses
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("receiver");  // "name:Method", empty for none
        QTest::addColumn<QString>("reply");     // a failure's message, empty for success
        const int media = int(ActionType::media);
        const int spotify = int(ActionType::spotify);
        QTest::newRow("the playing one, not the first") << QStringList{u"alpha:Paused"_s, u"beta:Playing"_s}
                                                        << media << u"next"_s << u"beta:Next"_s << QString();
        QTest::newRow("paused before stopped") << QStringList{u"alpha:Stopped"_s, u"beta:Paused"_s} << media
                                               << u"playpause"_s << u"beta:PlayPause"_s << QString();
        QTest::newRow("previous") << QStringList{u"alpha:Playing"_s} << media << u"previous"_s
                                  << u"alpha:Previous"_s << QString();
        QTest::newRow("a lone stopped player") << QStringList{u"alpha:Stopped"_s} << media << u"playpause"_s
                                               << u"alpha:PlayPause"_s << QString();
        QTest::newRow("spotify tile goes to Spotify")
            << QStringList{u"alpha:Playing"_s, u"spotify:Paused"_s} << spotify << u"next"_s
            << u"spotify:Next"_s << QString();
        QTest::newRow("spotify tile without Spotify") << QStringList{u"alpha:Paused"_s} << spotify
                                                      << u"playpause"_s << u"alpha:PlayPause"_s << QString();
        QTest::newRow("a player that refuses")
            << QStringList{u"alpha:Playing!"_s} << media << u"next"_s << QString()
            << u"The media player did not take the command: Playback control is off"_s;
        QTest::newRow("no player") << QStringList{} << media << u"next"_s << QString()
                                   << u"No media player is running"_s;
    }
    void mediaGoesToThePlayerThatMatters() {
        QFETCH(QStringList, players);
        QFETCH(int, type);
        QFETCH(QString, command);
        QFETCH(QString, receiver);
        QFETCH(QString, reply);
        test::PrivateSessionBus bus;
        if (!bus.available()) QSKIP("dbus-daemon is not available");
        std::list<test::FakeMprisPlayer> fakes;
        QStringList names;
        for (const QString& player : players) {
            const QString name = player.section(u':', 0, 0);
            QString status = player.section(u':', 1);
            const bool refuses = status.endsWith(u'!');
            if (refuses) status.chop(1);
            QVERIFY(fakes.emplace_back().publish(bus.connect(u"player-"_s + name), name, status, refuses));
            names << name;
        }
        LinuxFixture f;
        f.bus = bus.connect(u"companion"_s);
        const QString key = type == int(ActionType::spotify) ? u"spotifyCommand"_s : u"mediaCommand"_s;
        const ActionReply answer = f.run(ActionType(type), {{key, command}});
        QCOMPARE(answer, reply.isEmpty() ? ActionReply::success(u"Media command executed"_s)
                                         : ActionReply::failed(reply));
        QStringList received;
        qsizetype i = 0;
        for (const test::FakeMprisPlayer& fake : fakes) {
            for (const QString& method : fake.received) received << names.at(i) + u':' + method;
            ++i;
        }
        QCOMPARE(received, receiver.isEmpty() ? QStringList{} : QStringList{receiver});
        QCOMPARE(f.keys.pressed, (QList<std::pair<QString, QList<Modifier>>>{}));
    }

    // Dark mode is done only where the desktop reads the setting, and only a setting read back
    // changed is a success (without dconf gsettings "writes" into memory and exits with 0).
    void darkModeIsReportedAsItIs_data() {
        QTest::addColumn<bool>("bus");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("write");  // 0 stored, 1 refused, 2 accepted but lost
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("reply");  // a failure's message, empty for success
        QTest::newRow("light to dark")
            << true << u"GNOME"_s << u"default"_s << 0 << u"prefer-dark"_s << QString();
        QTest::newRow("dark to light, Ubuntu's session")
            << true << u"ubuntu:GNOME"_s << u"prefer-dark"_s << 0 << u"default"_s << QString();
        QTest::newRow("the write is lost")
            << true << u"GNOME"_s << u"default"_s << 2 << u"default"_s
            << u"Dark mode could not be changed: the setting stayed 'default'"_s;
        QTest::newRow("the write is refused")
            << true << u"GNOME"_s << u"default"_s << 1 << u"default"_s
            << u"Dark mode could not be changed: No such key \u201ccolor-scheme\u201d"_s;
        QTest::newRow("no session bus")
            << false << u"GNOME"_s << u"default"_s << 0 << u"default"_s
            << u"Not available on Linux: dark mode needs the desktop's session bus"_s;
        QTest::newRow("Plasma") << true << u"KDE"_s << u"default"_s << 0 << u"default"_s
                                << u"Not available on Linux: dark mode on this desktop (KDE)"_s;
        QTest::newRow("a bare window manager")
            << true << QString() << u"default"_s << 0 << u"default"_s
            << u"Not available on Linux: dark mode needs a GNOME desktop session"_s;
    }
    void darkModeIsReportedAsItIs() {
        QFETCH(bool, bus);
        QFETCH(QString, desktop);
        QFETCH(QString, before);
        QFETCH(int, write);
        QFETCH(QString, after);
        QFETCH(QString, reply);
        test::PrivateSessionBus privateBus;
        if (bus && !privateBus.available()) QSKIP("dbus-daemon is not available");
        LinuxFixture f;
        f.install({u"gsettings"_s});
        if (bus) f.bus = privateBus.connect(u"companion"_s);
        f.desktop = desktop;
        QString stored = before;
        f.runner.respond = [&](const platform::FakeProcessRunner::Call& call) {
            platform::ProcessResult result;
            result.exitCode = 0;
            if (call.arguments.value(0) == u"get"_s) {
                result.standardOutput = u"'%1'\n"_s.arg(stored).toUtf8();
            } else if (write == 1) {
                result.exitCode = 1;
                result.standardError =
                    "No such key \xe2\x80\x9c"
                    "color-scheme\xe2\x80\x9d\n";
            } else if (write == 0) {
                stored = call.arguments.value(3);
            }
            return result;
        };
        QCOMPARE(f.run(ActionType::systemAction, {{u"systemCommand"_s, u"toggleDarkMode"_s}}),
                 reply.isEmpty() ? ActionReply::success(u"Toggled Dark Mode"_s) : ActionReply::failed(reply));
        QCOMPARE(stored, after);
        if (reply.startsWith(u"Not available"_s)) QCOMPARE(f.calls(), QList<QStringList>{});
    }

    // Text programs of the catalog (Terminal=true) open in the user's terminal emulator, each told
    // the program its own way; the "Terminal" and "Web Browser" tiles open the user's own.
    void terminalProgramsOpenInTheUsersTerminal_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("preferred");  // $TERMINAL
        QTest::addColumn<QString>("app");        // the tile's application name
        QTest::addColumn<QString>("outcome");    // the launch, or a failure's message
        const QStringList tools = {u"vim"_s, u"python3"_s};
        QTest::newRow("Debian's choice") << tools + QStringList{u"x-terminal-emulator"_s, u"xterm"_s}
                                         << QString() << u"Vim"_s << u"/usr/bin/x-terminal-emulator -e vim"_s;
        QTest::newRow("GNOME Terminal takes --") << tools + QStringList{u"gnome-terminal"_s} << QString()
                                                 << u"Python"_s << u"/usr/bin/gnome-terminal -- python3 -q"_s;
        QTest::newRow("Xfce's terminal takes -x") << tools + QStringList{u"xfce4-terminal"_s} << QString()
                                                  << u"Vim"_s << u"/usr/bin/xfce4-terminal -x vim"_s;
        QTest::newRow("kitty takes the program as it is")
            << tools + QStringList{u"kitty"_s} << QString() << u"Vim"_s << u"/usr/bin/kitty vim"_s;
        QTest::newRow("$TERMINAL first") << tools + QStringList{u"xterm"_s, u"alacritty"_s} << u"alacritty"_s
                                         << u"Vim"_s << u"/usr/bin/alacritty -e vim"_s;
        QTest::newRow("$TERMINAL not installed")
            << tools + QStringList{u"xterm"_s} << u"foot"_s << u"Vim"_s << u"/usr/bin/xterm -e vim"_s;
        QTest::newRow("no terminal at all")
            << tools << QString() << u"Vim"_s
            << u"Not available on Linux: Vim runs in a terminal, and no terminal emulator is installed"_s;
        QTest::newRow("the program is not there") << QStringList{u"xterm"_s} << QString() << u"Vim"_s
                                                  << u"Couldn\u2019t open Vim: vim is not installed"_s;
        QTest::newRow("a graphical program stays as it is")
            << tools + QStringList{u"xterm"_s, u"gimp"_s} << QString() << u"GIMP"_s << u"/usr/bin/gimp "_s;
        QTest::newRow("the Terminal tile")
            << QStringList{u"konsole"_s} << QString() << u"Terminal"_s << u"/usr/bin/konsole "_s;
        QTest::newRow("the Web Browser tile, default browser")
            << QStringList{u"firefox-esr"_s, u"x-www-browser"_s} << QString() << u"Web Browser"_s
            << u"/usr/bin/firefox-esr --new-window"_s;
    }
    void terminalProgramsOpenInTheUsersTerminal() {
        QFETCH(QStringList, installed);
        QFETCH(QString, preferred);
        QFETCH(QString, app);
        QFETCH(QString, outcome);
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldTerminal = qgetenv("TERMINAL");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("TERMINAL", preferred.toUtf8());
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qputenv("TERMINAL", oldTerminal);
        });
        QFile mimeApps(config.filePath(u"mimeapps.list"_s));
        QVERIFY(mimeApps.open(QIODevice::WriteOnly));
        mimeApps.write("[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop\n");
        mimeApps.close();

        LinuxFixture f;
        f.install(installed);
        const auto entry = [](const QString& file, const QString& name, const QString& exec, bool terminal) {
            platform::DesktopEntry made;
            made.path = u"/usr/share/applications/"_s + file;
            made.name = name;
            made.exec = exec;
            made.application = true;
            made.terminal = terminal;
            return made;
        };
        f.entries = {
            entry(u"vim.desktop"_s, u"Vim"_s, u"vim %F"_s, true),
            entry(u"python3.desktop"_s, u"Python"_s, u"python3 -q"_s, true),
            entry(u"gimp.desktop"_s, u"GIMP"_s, u"gimp %U"_s, false),
            entry(u"firefox-esr.desktop"_s, u"Firefox ESR"_s, u"firefox-esr --new-window %u"_s, false)};
        const ActionReply reply = f.run(ActionType::openApp, {{u"appName"_s, app}});
        if (outcome.startsWith(u'/')) {
            QCOMPARE(reply, ActionReply::success(u"Launched "_s + app));
            QCOMPARE(f.launched, QStringList{outcome});
        } else {
            QCOMPARE(reply, ActionReply::failed(outcome));
            QCOMPARE(f.launched, QStringList{});
        }
    }

    // The first deck of a Linux computer works there, tile by tile, with the desktop's usual tools.
    void linuxStarterDeckWorksOnLinux() {
        test::PrivateSessionBus bus;
        if (!bus.available()) QSKIP("dbus-daemon is not available");
        test::FakeMprisPlayer player;
        QVERIFY(player.publish(bus.connect(u"player"_s), u"music"_s, u"Paused"_s));
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", oldConfig); });

        LinuxFixture f;
        f.bus = bus.connect(u"companion"_s);
        f.install({u"wpctl"_s, u"x-terminal-emulator"_s, u"x-www-browser"_s});
        f.answer({{u"wpctl get-volume"_s, {0, "Volume: 0.50\n"}}});
        const Deck deck = buildStarterDecks(StarterSet::linuxDesktop).first();
        QStringList replies;
        for (const Tile& tile : deck.tiles) {
            const ActionReply reply = QCoro::waitFor(f.executor->run(tile));
            replies << tile.label + u": "_s + reply.status + u' ' + reply.message;
        }
        QCOMPARE(replies,
                 (QStringList{
                     u"Screenshot: success Screenshot saved to "_s + QFileInfo(f.pictures.path()).fileName(),
                     u"Play: success Media command executed"_s, u"Vol -: success Volume 50%"_s,
                     u"Vol +: success Volume 50%"_s, u"Browser: success Launched Web Browser"_s,
                     u"Terminal: success Launched Terminal"_s}));
        QCOMPARE(f.screenshots.size(), 1);
        QCOMPARE(player.received, QStringList{u"PlayPause"_s});
        QCOMPARE(f.launched, (QStringList{u"/usr/bin/x-www-browser "_s, u"/usr/bin/x-terminal-emulator "_s}));
    }

    // "~" starts a path in the home folder, as in a shell; no shell sees the path, so it is expanded
    // before the folder is checked and handed to xdg-open.
    void folderPathsFromHome_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened");  // below the home folder; empty: nothing opens
        QTest::addColumn<QString>("reply");
        QTest::newRow("home itself") << u"~"_s << u""_s << u"Opened folder ~"_s;
        QTest::newRow("below home") << u"~/Music"_s << u"/Music"_s << u"Opened folder ~/Music"_s;
        QTest::newRow("below home, trailing slash")
            << u"~/Music/"_s << u"/Music/"_s << u"Opened folder ~/Music/"_s;
        QTest::newRow("missing below home") << u"~/Nothing"_s << QString() << u"Directory does not exist"_s;
        QTest::newRow("another user's home is not guessed")
            << u"~nobody"_s << QString() << u"Directory does not exist"_s;
    }
    void folderPathsFromHome() {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        QFETCH(QString, reply);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir(u"Music"_s));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        QDir::setCurrent(home.path());
        LinuxFixture f;
        f.install({u"xdg-open"_s});
        const ActionReply answer = f.run(ActionType::openFolder, {{u"folderPath"_s, path}});
        if (opened.isNull()) {
            QCOMPARE(answer, ActionReply::failed(reply));
            QCOMPARE(f.launched, QStringList{});
        } else {
            QCOMPARE(answer, ActionReply::success(reply));
            QCOMPARE(f.launched,
                     QStringList{u"/usr/bin/xdg-open "_s + QDir(home.path()).absolutePath() + opened});
        }
    }

    // A shell command killed at its time limit says so, instead of an exit code it never had.
    void shellCommandsThatRunTooLongSaySo() {
        LinuxFixture f;
        f.runner.respond = [](const platform::FakeProcessRunner::Call&) {
            platform::ProcessResult result;
            result.exitCode = -1;
            result.timedOut = true;
            return result;
        };
        QCOMPARE(f.run(ActionType::shell, {{u"command"_s, u"sleep 60"_s}}),
                 ActionReply::failed(u"Command timed out after 30 s and was stopped"_s));
        QCOMPARE(f.calls(), (QList<QStringList>{{u"/bin/sh"_s, u"-c"_s, u"sleep 60"_s}}));
    }

    // A trackpad shortcut answers nothing, so one that cannot be done is reported to the phone
    // (not only logged); one that works reports nothing.
    void trackpadShortcutsTellWhatCannotBeDone_data() {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("volume without a sound tool")
            << u"volume_up"_s << QStringList{}
            << QStringList{u"Not available on Linux: volume needs wpctl (PipeWire) or pactl (PulseAudio)"_s};
        QTest::newRow("volume") << u"volume_down"_s << QStringList{u"wpctl"_s} << QStringList{};
        QTest::newRow("brightness without brightnessctl")
            << u"brightness_up"_s << QStringList{}
            << QStringList{u"Not available on Linux: brightness needs brightnessctl"_s};
        QTest::newRow("brightness") << u"brightness_down"_s << QStringList{u"brightnessctl"_s}
                                    << QStringList{};
        QTest::newRow("lock without loginctl")
            << u"lock_screen"_s << QStringList{}
            << QStringList{u"Not available on Linux: locking needs loginctl"_s};
        QTest::newRow("Mission Control") << u"mission_control"_s << QStringList{}
                                         << QStringList{u"Not available on Linux: Mission Control"_s};
    }
    void trackpadShortcutsTellWhatCannotBeDone() {
        QFETCH(QString, shortcut);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, reports);
        LinuxFixture f;
        f.install(installed);
        f.answer({{u"wpctl get-volume"_s, {0, "Volume: 0.45\n"}}});
        LinuxRemoteShortcuts shortcuts(*f.actions, f.keys, f.runner,
                                       [&f](const QString& name) { return f.installed.value(name); });
        QStringList told;
        shortcuts.setFailureReport([&told](const QString& message) { told << message; });
        QVERIFY(shortcuts.run(shortcut));
        QVERIFY(!shortcuts.run(u"returnKey"_s));  // left to the key simulator
        QCoreApplication::processEvents();
        QTRY_COMPARE(told, reports);
        if (!installed.isEmpty()) QCOMPARE(f.calls().value(0).value(0), installed.first());
    }

    void theExecutorsOwnActionsStayCommon() {
        LinuxFixture f;
        QCOMPARE(f.run(ActionType::switchPage), ActionReply::success(QStringLiteral("Switched deck page")));
        QCOMPARE(f.run(ActionType::statCpu), ActionReply::success(QStringLiteral("Live data tile")));
        const QJsonArray steps{QJsonObject{{QStringLiteral("type"), QStringLiteral("dictation")}}};
        QCOMPARE(f.run(ActionType::macro, {{QStringLiteral("actions"), steps}}),
                 ActionReply::failed(QStringLiteral("Step 1 failed: Not available on Linux: dictation")));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstLinuxDesktopActions)
#include "tst_linux_desktop_actions.moc"
