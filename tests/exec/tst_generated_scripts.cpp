// Every PowerShell script the companion generates, read with PowerShell's literal grammar: these
// scripts cannot run here, and a quoting mistake makes an action report success while doing nothing.
#include <QTest>

#include "exec/app_icon.h"
#include "exec/foreground_watcher.h"
#include "exec/hotkey.h"
#include "exec/meeting_apps.h"
#include "exec/system_commands.h"
#include "executor_fixture.h"
#include "net/mac_host.h"
#include "powershell_grammar.h"
#include "remote/capture_scripts.h"
#include "remote/input_script.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

// Text that would end or change a script if it reached one as script text.
const QString kAwkward = u"it's \"quoted\" `tick` $(x) ‘curly’ \\\" @'"_s;

// The scripts PowerShell receives when each of these tiles runs.
QList<std::pair<QString, QString>> executorScripts() {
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
        {"hotkey named", ActionType::hotkey, {{u"hotkeyKey"_s, u"escape"_s}, {u"hotkeyCmd"_s, true}}},
    };
    QList<std::pair<QString, QString>> scripts;
    for (const Case& c : cases) {
        ExecutorFixture fixture;
        fixture.run(c.type, c.config);
        for (const auto& call : fixture.runner.calls) {
            if (call.program == u"powershell"_s)
                scripts.append({QString::fromLatin1(c.name), call.arguments.value(3)});
        }
    }
    for (const QString& command :
         {u"missionControl"_s, u"showDesktop"_s, u"emptyTrash"_s, u"toggleDarkMode"_s}) {
        const std::optional<SystemCommand> entry = systemCommand(command);
        if (entry && entry->program == u"powershell"_s) scripts.append({command, entry->arguments.value(3)});
    }
    return scripts;
}

}  // namespace

class TestGeneratedScripts : public QObject {
    Q_OBJECT

private slots:
    void scriptsReadCleanly_data() {
        QTest::addColumn<QString>("script");
        for (const auto& [name, script] : executorScripts()) QTest::newRow(qPrintable(name)) << script;
        QTest::newRow("foreground app") << ForegroundWatcher::kForegroundAppScript;
        QTest::newRow("battery") << ForegroundWatcher::kBatteryScript;
        QTest::newRow("processor") << ForegroundWatcher::kProcessorScript;
        QTest::newRow("hardware address") << net::MacHost::kHardwareAddressCommand;
        QTest::newRow("window keys") << windowKeysScript(kAwkward, u"+`"_s, kAwkward);
        QTest::newRow("display query") << remote::displayQueryScript();
        QTest::newRow("capture") << remote::captureScript(2);
        QTest::newRow("input process") << remote::inputScript();

        platform::FakeProcessRunner runner;
        QCoro::waitFor(getWindowsAppIcon(runner, kAwkward));
        QTest::newRow("app icon") << runner.calls.value(0).arguments.value(3);
    }
    void scriptsReadCleanly() {
        QFETCH(QString, script);
        QVERIFY(!script.isEmpty());
        const QStringList problems = powershell_grammar::problems(script);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s) + u"\n"_s + script));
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
