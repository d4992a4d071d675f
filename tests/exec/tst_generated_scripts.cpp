// Every PowerShell script and command line the companion generates, read with PowerShell's literal
// grammar and held to the script rules: these cannot run here, and a quoting mistake or a call that
// does something else than it says makes an action report success while doing nothing.
#include <QDir>
#include <QTest>

#include "exec/app_icon.h"
#include "exec/foreground_watcher.h"
#include "exec/hotkey.h"
#include "exec/meeting_apps.h"
#include "exec/system_commands.h"
#include "executor_fixture.h"
#include "expected_scripts.h"
#include "net/mac_host.h"
#include "powershell_grammar.h"
#include "remote/capture_scripts.h"
#include "remote/input_script.h"
#include "script_rules.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

// Text that would end or change a script if it reached one as script text.
const QString kAwkward = u"it's \"quoted\" `tick` $(x) ‘curly’ \\\" @'"_s;

struct Command {
    QString name;
    QString program;
    QStringList arguments;
};

// The programs started when each of these tiles runs, and every system command.
QList<Command> executorCommands() {
    struct Case {
        const char* name;
        ActionType type;
        QJsonObject config;
    };
    const QList<Case> cases = {
        {"volume up", ActionType::volumeUp, {}},
        {"volume down", ActionType::volumeDown, {}},
        {"system mute", ActionType::muteSystem, {}},
        {"media", ActionType::media, {{u"mediaCommand"_s, u"next"_s}}},
        {"brightness up", ActionType::brightnessUp, {}},
        {"brightness down", ActionType::brightnessDown, {}},
        {"dictation", ActionType::dictation, {}},
        {"recording", ActionType::toggleRecording, {}},
        {"microphone", ActionType::muteMic, {}},
        {"screenshot", ActionType::screenshot, {}},
        {"snippet", ActionType::snippet, {{u"text"_s, kAwkward}}},
        {"discord", ActionType::discord, {{u"discordCommand"_s, u"toggleOverlay"_s}}},
        {"zoom", ActionType::zoom, {{u"zoomCommand"_s, u"muteMic"_s}}},
        {"hotkey letter", ActionType::hotkey, {{u"hotkeyKey"_s, u"c"_s}, {u"hotkeyCtrl"_s, true}}},
        {"hotkey quote", ActionType::hotkey, {{u"hotkeyKey"_s, u"\""_s}}},
        {"hotkey apostrophe", ActionType::hotkey, {{u"hotkeyKey"_s, u"'"_s}}},
        {"hotkey backtick", ActionType::hotkey, {{u"hotkeyKey"_s, u"`"_s}}},
        {"hotkey beyond ANSI", ActionType::hotkey, {{u"hotkeyKey"_s, u"\u0436"_s}}},
        {"hotkey named", ActionType::hotkey, {{u"hotkeyKey"_s, u"escape"_s}, {u"hotkeyCmd"_s, true}}},
        {"open folder", ActionType::openFolder, {{u"folderPath"_s, QDir::tempPath()}}},
        {"open url", ActionType::openUrl, {{u"url"_s, u"https://x.test/?q=%USERPROFILE:\\=/%"_s}}},
        {"shell", ActionType::shell, {{u"command"_s, u"dir"_s}}},
    };
    QList<Command> commands;
    for (const Case& c : cases) {
        ExecutorFixture fixture;
        fixture.run(c.type, c.config);
        for (const auto& call : fixture.runner.calls)
            commands.append({QString::fromLatin1(c.name), call.program, call.arguments});
    }
    for (const QString& name :
         {u"missionControl"_s, u"showDesktop"_s, u"sleep"_s, u"lock"_s, u"emptyTrash"_s, u"screensaver"_s,
          u"toggleDarkMode"_s, u"logout"_s, u"restart"_s, u"shutdown"_s}) {
        const std::optional<SystemCommand> entry = systemCommand(name);
        if (entry) commands.append({name, entry->program, entry->arguments});
    }
    return commands;
}

}  // namespace

class TestGeneratedScripts : public QObject {
    Q_OBJECT

private slots:
    void scriptsReadCleanly_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        const auto script = [](const char* name, const QString& text) {
            QTest::newRow(name) << u"powershell"_s << powerShell(text);
        };
        for (const Command& c : executorCommands())
            QTest::newRow(qPrintable(c.name)) << c.program << c.arguments;
        script("foreground app", ForegroundWatcher::kForegroundAppScript);
        script("battery", ForegroundWatcher::kBatteryScript);
        script("processor", ForegroundWatcher::kProcessorScript);
        script("hardware address", net::MacHost::kHardwareAddressCommand);
        script("window keys", windowKeysScript(kAwkward, u"+`"_s, kAwkward));
        script("display query", remote::displayQueryScript());
        script("capture", remote::captureScript(2));
        script("input process", remote::inputScript());

        platform::FakeProcessRunner runner;
        QCoro::waitFor(getWindowsAppIcon(runner, kAwkward));
        script("app icon", runner.calls.value(0).arguments.value(3));
    }
    void scriptsReadCleanly() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QVERIFY(!arguments.isEmpty());
        QStringList problems = script_rules::problems(program, arguments);
        if (program == u"powershell"_s) problems << powershell_grammar::problems(arguments.last());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s) + u"\n"_s + arguments.join(u' ')));
    }

    // Earlier versions of these read cleanly and did something else than they said: the rules must
    // refuse each.
    void rulesRefuseEarlierFaults_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("sleep through rundll32")
            << u"rundll32.exe"_s << QStringList{u"powrprof.dll,SetSuspendState"_s, u"0,1,0"_s};
        QTest::newRow("brightness set on a CIM instance")
            << u"powershell"_s << powerShell(refused::brightnessThroughCimInstance());
        QTest::newRow("brightness set on a CIM instance in a variable")
            << u"powershell"_s
            << powerShell(
                   u"$m = Get-CimInstance -Namespace root/WMI -ClassName WmiMonitorBrightnessMethods\n"
                   u"$m.WmiSetBrightness(0, 50)"_s);
        QTest::newRow("paste after a failed copy")
            << u"powershell"_s << powerShell(refused::pasteAfterFailedCopy());
        QTest::newRow("stop set only after the copy")
            << u"powershell"_s
            << powerShell(
                   u"[System.Windows.Forms.Clipboard]::SetText('a')\n$ErrorActionPreference = 'Stop'\n"
                   u"[System.Windows.Forms.SendKeys]::SendWait('^v')"_s);
        QTest::newRow("VkKeyScanW marshalled as ANSI")
            << u"powershell"_s << powerShell(refused::vkKeyScanAsAnsi());
    }
    void rulesRefuseEarlierFaults() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QVERIFY(!script_rules::problems(program, arguments).isEmpty());
    }

    // At display scaling above 100 % a script that is not DPI-aware reads scaled bounds: every script
    // that reads a bound (or places the pointer by them) turns awareness on first.
    void boundsAreReadDpiAware_data() {
        QTest::addColumn<QString>("script");
        ExecutorFixture fixture;
        fixture.run(ActionType::screenshot);
        QTest::newRow("screenshot") << fixture.runner.calls.value(0).arguments.value(3);
        QTest::newRow("display query") << remote::displayQueryScript();
        QTest::newRow("capture") << remote::captureScript(1);
        QTest::newRow("input process") << remote::inputScript();
    }
    void boundsAreReadDpiAware() {
        QFETCH(QString, script);
        QVERIFY2(script.startsWith(expected::dpiAwareness()), qPrintable(script.left(400)));
    }

    // The reader itself: it must refuse what PowerShell would misread.
    void readerRefusesBrokenScripts_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("C# in a double-quoted string")
            << u"Add-Type -TypeDefinition \"public class K { [DllImport(\\\"user32.dll\\\")] static extern void f(); }\"; [K]::f()"_s;
        QTest::newRow("C# in a double-quoted string without quotes")
            << u"Add-Type -TypeDefinition \"public class K { }\"; [K]::f()"_s;
        QTest::newRow("backslash before a quote") << u"$x = \"a\\\"b\""_s;
        QTest::newRow("open string") << u"$x = 'abc"_s;
        QTest::newRow("open here-string") << u"$x = @'\nabc\n"_s;
        QTest::newRow("unbalanced braces") << u"if ($a) { b"_s;
    }
    void readerRefusesBrokenScripts() {
        QFETCH(QString, script);
        QVERIFY(!powershell_grammar::problems(script).isEmpty());
    }

    void readerAcceptsPowerShellQuoting() {
        QVERIFY(powershell_grammar::problems(u"$x = 'it''s'; $y = \"a `\"b`\" \"\"c\"\"\""_s).isEmpty());
        QVERIFY(powershell_grammar::problems(
                    u"Add-Type -TypeDefinition @'\nclass A { string s = \"}\"; }\n'@\n[A]"_s)
                    .isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestGeneratedScripts)
#include "tst_generated_scripts.moc"
