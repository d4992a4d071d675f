#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "executor_fixture.h"
#include "expected_scripts.h"
#include "platform/common/qprocess_runner.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

using Call = platform::FakeProcessRunner::Call;

const QString kPowerShell = u"powershell"_s;
const QString kCmd = u"cmd.exe"_s;

QJsonObject macroOf(const QJsonArray& steps) {
    return {{u"actions"_s, steps}};
}

QJsonObject step(const QString& type, const QJsonObject& config = {}) {
    return {{u"type"_s, type}, {u"config"_s, config}};
}

}  // namespace

class TestActionExecutor : public QObject {
    Q_OBJECT

private slots:
    // What runs for each action, and what it answers when every process exits 0 with no output.
    void dispatch_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("program");  // empty: no process at all
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");

        using T = ActionType;
        const QString ok = u"success"_s;
        const QString failed = u"failed"_s;

        QTest::newRow("openApp by name") << T::openApp << QJsonObject{{u"appName"_s, u"Notepad"_s}} << kCmd
                                         << startWith(u"^\"Notepad^\""_s) << u"Launched Notepad"_s << ok;
        QTest::newRow("openApp path wins, name only in the reply")
            << T::openApp
            << QJsonObject{{u"appName"_s, u"Word"_s}, {u"appPath"_s, u"C:\\Start Menu\\Word (1).lnk"_s}}
            << kCmd << startWith(u"^\"C^:\\Start Menu\\Word ^(1^).lnk^\""_s) << u"Launched Word"_s << ok;
        QTest::newRow("openApp path only")
            << T::openApp << QJsonObject{{u"appPath"_s, u"C:\\a.lnk"_s}} << kCmd
            << startWith(u"^\"C^:\\a.lnk^\""_s) << u"Launched "_s << ok;
        QTest::newRow("openApp without target") << T::openApp << QJsonObject{} << QString() << QStringList()
                                                << u"No application specified"_s << failed;
        QTest::newRow("openUrl") << T::openUrl << QJsonObject{{u"url"_s, u"https://example.com/docs/"_s}}
                                 << kCmd << startWith(u"^\"https^://example.com/docs/^\""_s)
                                 << u"Opened example.com/docs"_s << ok;
        QTest::newRow("openUrl with & stays one literal word")
            << T::openUrl << QJsonObject{{u"url"_s, u"http://a.test/?x=1&y=%PATH%|calc"_s}} << kCmd
            << startWith(u"^\"http^://a.test/?x=1^&y=^%PATH^%^|calc^\""_s)
            << u"Opened a.test/?x=1&y=%PATH%|calc"_s << ok;
        QTest::newRow("openUrl shows only lower-case schemes shortened")
            << T::openUrl << QJsonObject{{u"url"_s, u"HTTPS://x.test//"_s}} << kCmd
            << startWith(u"^\"HTTPS^://x.test//^\""_s) << u"Opened HTTPS://x.test/"_s << ok;
        QTest::newRow("openUrl empty") << T::openUrl << QJsonObject{{u"url"_s, u""_s}} << QString()
                                       << QStringList() << u"No URL specified"_s << failed;
        QTest::newRow("meeting") << T::meeting << QJsonObject{{u"url"_s, u"https://meet.test/abc"_s}} << kCmd
                                 << startWith(u"^\"https^://meet.test/abc^\""_s) << u"Opened meet.test/abc"_s
                                 << ok;
        QTest::newRow("shortcut") << T::shortcut << QJsonObject{{u"shortcutName"_s, u"X"_s}} << QString()
                                  << QStringList()
                                  << u"Shortcut triggered (not natively supported on Windows)"_s << ok;
        QTest::newRow("media next") << T::media << QJsonObject{{u"mediaCommand"_s, u"next"_s}} << kPowerShell
                                    << powerShell(sendKeys(176)) << u"Media command executed"_s << ok;
        QTest::newRow("media previous")
            << T::media << QJsonObject{{u"mediaCommand"_s, u"previous"_s}} << kPowerShell
            << powerShell(sendKeys(177)) << u"Media command executed"_s << ok;
        QTest::newRow("media other text plays")
            << T::media << QJsonObject{{u"mediaCommand"_s, u"Next"_s}} << kPowerShell
            << powerShell(sendKeys(179)) << u"Media command executed"_s << ok;
        QTest::newRow("media default") << T::media << QJsonObject{} << kPowerShell
                                       << powerShell(sendKeys(179)) << u"Media command executed"_s << ok;
        QTest::newRow("volumeUp") << T::volumeUp << QJsonObject{} << kPowerShell << powerShell(sendKeys(175))
                                  << u"Volume +10%"_s << ok;
        QTest::newRow("volumeDown") << T::volumeDown << QJsonObject{} << kPowerShell
                                    << powerShell(sendKeys(174)) << u"Volume -10%"_s << ok;
        QTest::newRow("muteSystem") << T::muteSystem << QJsonObject{} << kPowerShell
                                    << powerShell(sendKeys(173)) << u"Toggled system mute"_s << ok;
        QTest::newRow("brightnessUp") << T::brightnessUp << QJsonObject{} << kPowerShell
                                      << powerShell(expected::brightnessUp()) << u"Brightness Up"_s << ok;
        QTest::newRow("brightnessDown")
            << T::brightnessDown << QJsonObject{} << kPowerShell << powerShell(expected::brightnessDown())
            << u"Brightness Down"_s << ok;
        QTest::newRow("muteMic") << T::muteMic << QJsonObject{} << kPowerShell
                                 << powerShell(expected::microphone()) << u"Microphone muted"_s << ok;
        QTest::newRow("kbBrightnessUp") << T::kbBrightnessUp << QJsonObject{} << QString() << QStringList()
                                        << u"Keyboard brightness (hardware-dependent)"_s << ok;
        QTest::newRow("kbBrightnessDown")
            << T::kbBrightnessDown << QJsonObject{} << QString() << QStringList()
            << u"Keyboard brightness (hardware-dependent)"_s << ok;
        QTest::newRow("dictation") << T::dictation << QJsonObject{} << kPowerShell
                                   << powerShell(expected::dictation()) << u"Triggered Dictation (Win+H)"_s
                                   << ok;
        QTest::newRow("timer") << T::timer << QJsonObject{{u"minutes"_s, 5}} << kCmd
                               << startWith(u"^\"ms-clock^:^\""_s) << u"Opened Clock App"_s << ok;
        QTest::newRow("switchPage") << T::switchPage << QJsonObject{{u"targetDeckId"_s, u"d"_s}} << QString()
                                    << QStringList() << u"Switched deck page"_s << ok;
        QTest::newRow("statCpu") << T::statCpu << QJsonObject{} << QString() << QStringList()
                                 << u"Live data tile"_s << ok;
        QTest::newRow("statBattery") << T::statBattery << QJsonObject{} << QString() << QStringList()
                                     << u"Live data tile"_s << ok;
        QTest::newRow("delay 0") << T::delay << QJsonObject{{u"ms"_s, 0}} << QString() << QStringList()
                                 << u"Delayed for 0 ms"_s << ok;
        QTest::newRow("delay as text") << T::delay << QJsonObject{{u"ms"_s, u"25"_s}} << QString()
                                       << QStringList() << u"Delayed for 25 ms"_s << ok;
        QTest::newRow("delay negative waits not at all")
            << T::delay << QJsonObject{{u"ms"_s, -5}} << QString() << QStringList() << u"Delayed for -5 ms"_s
            << ok;
        QTest::newRow("delay missing")
            << T::delay << QJsonObject{} << QString() << QStringList() << u"Delayed for 1000 ms"_s << ok;
        QTest::newRow("delay not whole") << T::delay << QJsonObject{{u"ms"_s, 2.5}} << QString()
                                         << QStringList() << u"Delayed for 1000 ms"_s << ok;
        QTest::newRow("spotify next")
            << T::spotify << QJsonObject{{u"spotifyCommand"_s, u"next"_s}} << kPowerShell
            << powerShell(sendKeys(176)) << u"Media command executed"_s << ok;
        QTest::newRow("spotify playUri plays")
            << T::spotify << QJsonObject{{u"spotifyCommand"_s, u"playUri"_s}, {u"spotifyUri"_s, u"x:y"_s}}
            << kPowerShell << powerShell(sendKeys(179)) << u"Media command executed"_s << ok;
        QTest::newRow("openFolder empty") << T::openFolder << QJsonObject{} << QString() << QStringList()
                                          << u"Folder path is empty"_s << failed;
        QTest::newRow("openFolder missing")
            << T::openFolder << QJsonObject{{u"folderPath"_s, u"/no/such/folder/here"_s}} << QString()
            << QStringList() << u"Directory does not exist"_s << failed;
        QTest::newRow("macro empty") << T::macro << macroOf({}) << QString() << QStringList()
                                     << u"Macro finished (no actions)"_s << ok;
        QTest::newRow("macro without actions") << T::macro << QJsonObject{} << QString() << QStringList()
                                               << u"Macro finished (no actions)"_s << ok;
    }

    void dispatch() {
        QFETCH(ActionType, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, status);

        ExecutorFixture fixture;
        const ActionReply reply = fixture.run(type, config);
        QCOMPARE(reply.message, message);
        QCOMPARE(reply.status, status);
        if (program.isEmpty()) {
            QVERIFY(fixture.runner.calls.isEmpty());
        } else {
            QCOMPARE(fixture.runner.calls.size(), 1);
            QCOMPARE(fixture.runner.calls[0].program, program);
            QCOMPARE(fixture.runner.calls[0].arguments, arguments);
            QVERIFY(!fixture.runner.calls[0].detached);
        }
    }

    // Only some actions judge the exit code; the others report success once the process has ended.
    void exitCode_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");

        using T = ActionType;
        QTest::newRow("openApp") << T::openApp << QJsonObject{{u"appName"_s, u"Paint"_s}}
                                 << u"Couldn\u2019t open Paint"_s << u"failed"_s;
        QTest::newRow("openUrl") << T::openUrl << QJsonObject{{u"url"_s, u"https://x.test"_s}}
                                 << u"Couldn\u2019t open URL"_s << u"failed"_s;
        QTest::newRow("meeting") << T::meeting << QJsonObject{{u"url"_s, u"https://x.test"_s}}
                                 << u"Couldn\u2019t open URL"_s << u"failed"_s;
        QTest::newRow("screenshot") << T::screenshot << QJsonObject{} << u"Screenshot failed"_s
                                    << u"failed"_s;
        QTest::newRow("volumeUp") << T::volumeUp << QJsonObject{} << u"Failed: err"_s << u"failed"_s;
        QTest::newRow("dictation") << T::dictation << QJsonObject{} << u"Failed: err"_s << u"failed"_s;
        QTest::newRow("toggleRecording")
            << T::toggleRecording << QJsonObject{} << u"Failed: err"_s << u"failed"_s;
        QTest::newRow("muteMic") << T::muteMic << QJsonObject{} << u"Microphone unchanged: err"_s
                                 << u"failed"_s;
        QTest::newRow("toggleCamera")
            << T::toggleCamera << QJsonObject{} << u"Couldn\u2019t open the Camera app"_s << u"failed"_s;
        QTest::newRow("timer ignores it")
            << T::timer << QJsonObject{} << u"Opened Clock App"_s << u"success"_s;
        QTest::newRow("snippet") << T::snippet << QJsonObject{{u"text"_s, u"hey"_s}}
                                 << u"Couldn\u2019t paste: err"_s << u"failed"_s;
        QTest::newRow("brightnessUp") << T::brightnessUp << QJsonObject{} << u"Failed: err"_s << u"failed"_s;
    }

    void exitCode() {
        QFETCH(ActionType, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);
        QFETCH(QString, status);

        ExecutorFixture fixture;
        fixture.answer(1, "out", "err");
        QCOMPARE(fixture.run(type, config), (ActionReply{message, status}));
    }

    // Exit codes a script keeps for a failure it names.
    void namedExits_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString noBrightness = u"Brightness control is not available on this display"_s;
        QTest::newRow("no microphone")
            << ActionType::muteMic << 4 << u"No microphone found: nothing was muted"_s;
        QTest::newRow("no brightness control up") << ActionType::brightnessUp << 5 << noBrightness;
        QTest::newRow("no brightness control down") << ActionType::brightnessDown << 5 << noBrightness;
    }

    void namedExits() {
        QFETCH(ActionType, type);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        fixture.answer(exitCode);
        QCOMPARE(fixture.run(type), ActionReply::failed(message));
    }

    // A program that does not start ends every action that runs one with the error reply.
    void startFailure_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<QJsonObject>("config");

        using T = ActionType;
        QTest::newRow("openApp") << T::openApp << QJsonObject{{u"appName"_s, u"A"_s}};
        QTest::newRow("openUrl") << T::openUrl << QJsonObject{{u"url"_s, u"https://x.test"_s}};
        QTest::newRow("shell") << T::shell << QJsonObject{{u"command"_s, u"dir"_s}};
        QTest::newRow("snippet") << T::snippet << QJsonObject{{u"text"_s, u"x"_s}};
        QTest::newRow("media") << T::media << QJsonObject{};
        QTest::newRow("brightnessUp") << T::brightnessUp << QJsonObject{};
        QTest::newRow("screenshot") << T::screenshot << QJsonObject{};
        QTest::newRow("timer") << T::timer << QJsonObject{};
        QTest::newRow("hotkey") << T::hotkey << QJsonObject{{u"hotkeyKey"_s, u"a"_s}};
        QTest::newRow("systemAction") << T::systemAction << QJsonObject{};
        QTest::newRow("zoom") << T::zoom << QJsonObject{};
        QTest::newRow("discord") << T::discord << QJsonObject{};
        QTest::newRow("macro step") << T::macro << macroOf({step(u"volumeUp"_s)});
    }

    void startFailure() {
        QFETCH(ActionType, type);
        QFETCH(QJsonObject, config);

        ExecutorFixture fixture;
        fixture.failToStart(u"No such program"_s);
        const ActionReply reply = fixture.run(type, config);
        const QString error = u"Execution error: No such program"_s;
        QCOMPARE(reply.status, u"failed"_s);
        QCOMPARE(reply.message, type == ActionType::macro ? u"Step 1 failed: "_s + error : error);
    }

    // On this machine there is no PowerShell: the real runner's start failure becomes the reply.
    void realRunnerWithoutPowerShell() {
        platform::QProcessRunner runner;
        ActionExecutor executor(runner);
        const ActionReply reply = QCoro::waitFor(executor.run(ExecutorFixture::tile(ActionType::volumeUp)));
        QCOMPARE(reply.status, u"failed"_s);
        QVERIFY2(reply.message.startsWith(u"Execution error: "_s), qPrintable(reply.message));
    }

    // Targets that no escape carries through cmd.exe as one word are refused before anything starts.
    void startTargetsThatCannotBeOneWord_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");

        QTest::newRow("quote in app name")
            << ActionType::openApp << QJsonObject{{u"appName"_s, u"a\" & calc"_s}}
            << u"Couldn\u2019t open a\" & calc"_s;
        QTest::newRow("line break in url")
            << ActionType::openUrl << QJsonObject{{u"url"_s, u"https://x.test\r\ncalc"_s}}
            << u"Couldn\u2019t open URL"_s;
    }

    void startTargetsThatCannotBeOneWord() {
        QFETCH(ActionType, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        QCOMPARE(fixture.run(type, config), ActionReply::failed(message));
        QVERIFY(fixture.runner.calls.isEmpty());
    }

    void shell_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");

        const QString blocked = u"Blocked: command matched a dangerous pattern"_s;
        QTest::newRow("sudo") << u"sudo shutdown now"_s << false << 0 << QByteArray() << QByteArray()
                              << blocked << u"failed"_s;
        QTest::newRow("sudo in capitals runs")
            << u"SUDO x"_s << true << 0 << QByteArray("ok\r\n") << QByteArray() << u"ok"_s << u"success"_s;
        QTest::newRow("rm -rf") << u"echo a && rm   -rf C:/"_s << false << 0 << QByteArray() << QByteArray()
                                << blocked << u"failed"_s;
        QTest::newRow("fork bomb") << u":(){ :|:& };:"_s << false << 0 << QByteArray() << QByteArray()
                                   << blocked << u"failed"_s;
        QTest::newRow("mkfs") << u"mkfs.ext4 x"_s << false << 0 << QByteArray() << QByteArray() << blocked
                              << u"failed"_s;
        QTest::newRow("dd") << u"dd  if=/dev/zero of=x"_s << false << 0 << QByteArray() << QByteArray()
                            << blocked << u"failed"_s;
        QTest::newRow("write to a device")
            << u"echo x >/dev/sda"_s << false << 0 << QByteArray() << QByteArray() << blocked << u"failed"_s;
        QTest::newRow("one word") << u"echo hello"_s << true << 0 << QByteArray("hello\r\n") << QByteArray()
                                  << u"hello"_s << u"success"_s;
        QTest::newRow("last of three lines")
            << u"echo abc"_s << true << 0 << QByteArray("a\r\nb\r\nc\r\n\r\n") << QByteArray() << u"c"_s
            << u"success"_s;
        QTest::newRow("no output") << u"cd ."_s << true << 0 << QByteArray(" \r\n") << QByteArray("noise")
                                   << u"$ cd . \u2192 exit 0"_s << u"success"_s;
        QTest::newRow("exit code without stderr")
            << u"exit 3"_s << true << 3 << QByteArray("out") << QByteArray() << u"Exit 3"_s << u"failed"_s;
        QTest::newRow("stderr trimmed") << u"bad"_s << true << 1 << QByteArray()
                                        << QByteArray("  not found \r\n") << u"not found"_s << u"failed"_s;
        const QString lines =
            u"Blocked: the command spans several lines, and cmd.exe would run only the first"_s;
        QTest::newRow("line feed") << u"echo a\necho b"_s << false << 0 << QByteArray() << QByteArray()
                                   << lines << u"failed"_s;
        QTest::newRow("carriage return")
            << u"echo a\r"_s << false << 0 << QByteArray() << QByteArray() << lines << u"failed"_s;
        QTest::newRow("command reaches cmd unchanged")
            << u"echo \"a b\" & echo %PATH% | more"_s << true << 0 << QByteArray() << QByteArray()
            << u"$ echo \"a b\" & echo %PATH% | more \u2192 exit 0"_s << u"success"_s;
    }

    void shell() {
        QFETCH(QString, command);
        QFETCH(bool, runs);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QString, message);
        QFETCH(QString, status);

        ExecutorFixture fixture;
        fixture.answer(exitCode, out, err);
        QCOMPARE(fixture.run(ActionType::shell, {{u"command"_s, command}}), (ActionReply{message, status}));
        if (!runs) {
            QVERIFY(fixture.runner.calls.isEmpty());
            return;
        }
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, kCmd);
        // /s keeps the command line as it is inside the outer quotes, so a quoted program path at its
        // start survives.
        QCOMPARE(fixture.runner.calls[0].arguments,
                 (QStringList{u"/d"_s, u"/s"_s, u"/c"_s, u'"' + command + u'"'}));
    }

    // The text reaches PowerShell in a file of its own, never on the command line (which holds at most
    // 32,767 characters); the file is gone once the script has ended.
    void snippet_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        QTest::newRow("plain") << u"Thanks so much!"_s << u"Pasted 15 characters"_s;
        QTest::newRow("quotes and code")
            << u"it's ’done’ \"$(Remove-Item C:\\x)\"'); calc; ('"_s << u"Pasted 45 characters"_s;
        QTest::newRow("two lines and an emoji") << u"a\r\nb \U0001F600"_s << u"Pasted 7 characters"_s;
        QTest::newRow("starts with a byte-order mark") << u"\uFEFFx"_s << u"Pasted 2 characters"_s;
        QTest::newRow("longer than a command line")
            << QString(40000, u'\u00E9') << u"Pasted 40000 characters"_s;
    }

    void snippet() {
        QFETCH(QString, text);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        QString textFile;
        QByteArray contents;
        fixture.runner.respond = [&](const Call& call) {
            static const QRegularExpression path(uR"(ReadAllText\('([^']+)')"_s);
            textFile = path.match(call.arguments.value(3)).captured(1);
            QFile file(textFile);
            if (file.open(QIODevice::ReadOnly)) contents = file.readAll();
            platform::ProcessResult result;
            result.exitCode = 0;
            return result;
        };
        QCOMPARE(fixture.run(ActionType::snippet, {{u"text"_s, text}}), ActionReply::success(message));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, kPowerShell);
        QCOMPARE(fixture.runner.calls[0].arguments, powerShell(expected::snippet(textFile)));
        QVERIFY(QFileInfo(textFile).isAbsolute());
        QVERIFY(!QFile::exists(textFile));

        // Read by ReadAllText with Encoding.Unicode: a byte-order mark, then the text's UTF-16.
        QByteArray utf16("\xFF\xFE", 2);
        for (const QChar c : text) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QCOMPARE(contents, utf16);
    }

    // Nothing to paste: refused before anything starts, so the clipboard's old text is not pasted.
    void emptySnippet() {
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::snippet, {{u"text"_s, QString()}}),
                 ActionReply::failed(u"No text to paste"_s));
        QVERIFY(fixture.runner.calls.isEmpty());
    }

    // Saved in the Desktop folder wherever the system keeps it (it may have been moved), named by the
    // local time.
    void screenshot() {
        ExecutorOptions options;
        options.localTime = [] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 123)); };
        ExecutorFixture fixture(options);
        QCOMPARE(fixture.run(ActionType::screenshot), ActionReply::success(u"Screenshot saved to Desktop"_s));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, kPowerShell);
        QCOMPARE(fixture.runner.calls[0].arguments,
                 powerShell(expected::screenshot(u"Screenshot_2024-03-05T07-08-09.png"_s)));
    }

    // Explorer gets the path quoted, with backslashes: unquoted it splits at commas.
    void openFolder() {
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString path = parent.path() + u"/a,b c"_s;
        QVERIFY(QDir().mkpath(path));
        ExecutorFixture fixture;
        const QJsonObject config{{u"folderPath"_s, path}};
        QCOMPARE(fixture.run(ActionType::openFolder, config),
                 ActionReply::success(u"Opened folder "_s + path));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, u"explorer.exe"_s);
        QCOMPARE(fixture.runner.calls[0].arguments,
                 QStringList{u'"' + QString(path).replace(u'/', u'\\') + u'"'});

        // Explorer exits with 1 even when it opened the folder; only a failure to start it counts.
        fixture.answer(1);
        QCOMPARE(fixture.run(ActionType::openFolder, config),
                 ActionReply::success(u"Opened folder "_s + path));
        fixture.failToStart(u"gone"_s);
        QCOMPARE(fixture.run(ActionType::openFolder, config),
                 ActionReply::failed(u"Execution error: gone"_s));
    }

    void toggles() {
        ExecutorFixture fixture;
        const MacEnv& env = fixture.executor.env();
        QCOMPARE(env.micMuted, false);
        QCOMPARE(env.cameraOn, true);
        QCOMPARE(env.recording, false);

        // The microphone is muted through the system, not just marked as muted.
        QCOMPARE(fixture.run(ActionType::muteMic), ActionReply::success(u"Microphone muted"_s));
        QVERIFY(fixture.runner.calls.last().arguments.value(3).endsWith(
            u"if (-not [Microphone]::SetMute($true)) { exit 4 }"_s));
        QCOMPARE(fixture.run(ActionType::muteMic), ActionReply::success(u"Microphone unmuted"_s));
        QVERIFY(fixture.runner.calls.last().arguments.value(3).endsWith(
            u"if (-not [Microphone]::SetMute($false)) { exit 4 }"_s));
        fixture.answer(4);
        QCOMPARE(fixture.run(ActionType::muteMic),
                 ActionReply::failed(u"No microphone found: nothing was muted"_s));
        QCOMPARE(env.micMuted, false);
        fixture.answer(0);

        QCOMPARE(fixture.run(ActionType::toggleCamera), ActionReply::success(u"Opened Camera App"_s));
        QCOMPARE(env.cameraOn, false);
        QCOMPARE(fixture.runner.calls.last().program, kCmd);
        QCOMPARE(fixture.runner.calls.last().arguments, startWith(u"^\"microsoft.windows.camera^:^\""_s));

        QCOMPARE(fixture.run(ActionType::toggleRecording), ActionReply::success(u"Recording started"_s));
        QCOMPARE(fixture.runner.calls.last().arguments, powerShell(expected::recording()));
        QCOMPARE(fixture.run(ActionType::toggleRecording), ActionReply::success(u"Recording stopped"_s));
        QCOMPARE(env.recording, false);

        // Neither flips when its process did not do its part.
        fixture.failToStart(u"gone"_s);
        QCOMPARE(fixture.run(ActionType::toggleCamera).status, u"failed"_s);
        QCOMPARE(env.cameraOn, false);
        QCOMPARE(fixture.run(ActionType::toggleRecording), ActionReply::failed(u"Execution error: gone"_s));
        QCOMPARE(env.recording, false);
    }

    void macroRunsStepsInOrderAndStopsAtTheFirstFailure() {
        ExecutorFixture fixture;
        const QJsonArray steps = {step(u"volumeUp"_s),
                                  step(u"openFolder"_s, {{u"folderPath"_s, u"/no/such/dir"_s}}),
                                  step(u"volumeDown"_s)};
        QCOMPARE(fixture.run(ActionType::macro, macroOf(steps)),
                 ActionReply::failed(u"Step 2 failed: Directory does not exist"_s));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].arguments, powerShell(sendKeys(175)));
    }

    void macroSkipsButCounts() {
        ExecutorFixture fixture;
        const QJsonArray steps = {5,
                                  u"volumeUp"_s,
                                  step(u"macro"_s, macroOf({step(u"volumeUp"_s)})),
                                  step(u"muteMic"_s),
                                  QJsonObject{{u"config"_s, QJsonObject{{u"appName"_s, u"Calc"_s}}}},
                                  step(u"noSuchType"_s, {{u"appName"_s, u"Paint"_s}})};
        QCOMPARE(fixture.run(ActionType::macro, macroOf(steps)), ActionReply::success(u"Ran 6 actions"_s));
        // A step without a type, and one naming no type, open applications; the microphone step mutes
        // through PowerShell.
        QCOMPARE(fixture.runner.calls.size(), 3);
        QCOMPARE(fixture.runner.calls[0].program, kPowerShell);
        QCOMPARE(fixture.runner.calls[1].arguments, startWith(u"^\"Calc^\""_s));
        QCOMPARE(fixture.runner.calls[2].arguments, startWith(u"^\"Paint^\""_s));
        // Toggles inside a macro flip the executor's own state.
        QCOMPARE(fixture.executor.env().micMuted, true);

        const QJsonArray failing = {5, step(u"openFolder"_s)};
        QCOMPARE(fixture.run(ActionType::macro, macroOf(failing)),
                 ActionReply::failed(u"Step 2 failed: Folder path is empty"_s));
    }

    void macroStepsMeetTheGate() {
        ExecutorFixture fixture;
        QStringList asked;
        const ActionExecutor::StepGate gate =
            [&asked](const Tile& stepTile) -> QCoro::Task<std::optional<ActionReply>> {
            asked << actionTypeName(stepTile.actionType) + u' ' + stepTile.id + u' ' + stepTile.label;
            const bool refuse = stepTile.actionType == ActionType::shell;
            return [](bool refuse) -> QCoro::Task<std::optional<ActionReply>> {
                if (refuse) co_return ActionReply::failed(u"Permission denied for Shell command"_s);
                co_return std::nullopt;
            }(refuse);
        };
        const QJsonArray steps = {step(u"volumeUp"_s), step(u"shell"_s, {{u"command"_s, u"dir"_s}}),
                                  step(u"volumeDown"_s)};
        const ActionReply reply = QCoro::waitFor(
            fixture.executor.run(ExecutorFixture::tile(ActionType::macro, macroOf(steps)), gate));
        QCOMPARE(reply, ActionReply::failed(u"Step 2 failed: Permission denied for Shell command"_s));
        QCOMPARE(asked, (QStringList{u"volumeUp temp temp"_s, u"shell temp temp"_s}));
        QCOMPARE(fixture.runner.calls.size(), 1);
    }

    void shortUrl_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");

        QTest::newRow("https with slash") << u"https://example.com/"_s << u"example.com"_s;
        QTest::newRow("http") << u"http://a.test/x"_s << u"a.test/x"_s;
        QTest::newRow("only one slash goes") << u"https://a.test//"_s << u"a.test/"_s;
        QTest::newRow("other scheme") << u"zoommtg://join?x=1"_s << u"zoommtg://join?x=1"_s;
        QTest::newRow("scheme only once") << u"https://https://a"_s << u"https://a"_s;
    }

    void shortUrl() {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(ActionExecutor::shortUrl(url), shown);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestActionExecutor)
#include "tst_action_executor.moc"
