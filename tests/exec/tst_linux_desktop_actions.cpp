// The desktop actions on Linux, through the executor: exact argument lists (desktop entries run by
// their Exec line, xdg-open with one argument), the sound, power and session programs, keys, and a
// clear "Not available on Linux" wherever a needed program is missing.
#include <QJsonArray>
#include <QTemporaryDir>

#include "exec/linux/linux_desktop_actions.h"
#include "executor_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using Modifier = platform::DesktopKeys::Modifier;

namespace {

// Records every key request; a window named in `windows` can be activated.
class RecordingDesktopKeys : public platform::DesktopKeys {
public:
    std::optional<QString> pressKey(const QString& key, const QList<Modifier>& modifiers) override {
        pressed.append({key, modifiers});
        return std::nullopt;
    }
    std::optional<QString> typeText(const QString& text) override {
        typed += text;
        return std::nullopt;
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
        options.applications = [] { return QList<platform::DesktopEntry>(); };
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
        // Without playerctl and brightnessctl the desktop's keys do it.
        QVERIFY(
            f.run(ActionType::media, {{QStringLiteral("mediaCommand"), QStringLiteral("next")}}).succeeded());
        QCOMPARE(f.run(ActionType::brightnessUp), ActionReply::success(QStringLiteral("Brightness Up")));
        QCOMPARE(f.run(ActionType::systemAction,
                       {{QStringLiteral("systemCommand"), QStringLiteral("showDesktop")}}),
                 ActionReply::success(QStringLiteral("Show Desktop")));
        QCOMPARE(f.keys.pressed,
                 (QList<std::pair<QString, QList<Modifier>>>{{QStringLiteral("XF86AudioNext"), {}},
                                                             {QStringLiteral("XF86MonBrightnessUp"), {}}}));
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

    void toolsWhereInstalledRunByArgumentList() {
        LinuxFixture f;
        f.install({QStringLiteral("brightnessctl"), QStringLiteral("playerctl"), QStringLiteral("cheese")});
        QCOMPARE(f.run(ActionType::brightnessDown), ActionReply::success(QStringLiteral("Brightness Down")));
        QCOMPARE(f.run(ActionType::kbBrightnessUp),
                 ActionReply::success(QStringLiteral("Keyboard brightness up")));
        QCOMPARE(
            f.run(ActionType::spotify, {{QStringLiteral("spotifyCommand"), QStringLiteral("playpause")}}),
            ActionReply::success(QStringLiteral("Media command executed")));
        QCOMPARE(f.run(ActionType::shell, {{QStringLiteral("command"), QStringLiteral("echo 'a b' | wc -c")}})
                     .status,
                 QStringLiteral("success"));
        QCOMPARE(f.calls(), (QList<QStringList>{words("brightnessctl --class=backlight set 10%-"),
                                                words("brightnessctl --device=*::kbd_backlight set 10%+"),
                                                words("playerctl play-pause"),
                                                {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                 QStringLiteral("echo 'a b' | wc -c")}}));
        QCOMPARE(f.run(ActionType::toggleCamera), ActionReply::success(QStringLiteral("Opened Camera App")));
        QCOMPARE(f.executor->env().cameraOn, false);
        QCOMPARE(f.launched, QStringList{QStringLiteral("/usr/bin/cheese ")});
        QCOMPARE(f.run(ActionType::shell, {{QStringLiteral("command"), QStringLiteral("sudo reboot")}}),
                 ActionReply::failed(QStringLiteral("Blocked: command matched a dangerous pattern")));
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
