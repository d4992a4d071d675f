#include <QTest>

#include "executor_fixture.h"
#include "expected_scripts.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

QJsonObject keyConfig(const QString& key, const QStringList& modifiers = {}) {
    QJsonObject config{{u"hotkeyKey"_s, key}};
    for (const QString& modifier : modifiers) config.insert(modifier, true);
    return config;
}

// The C# lines of a character key: its key looked up in the keyboard layout.
QString character(int code) {
    return u"short scan = VkKeyScanW((char)"_s + QString::number(code) +
           u"); if (scan == -1) return false; byte key = (byte)(scan & 0xFF); int layout = scan >> 8;"_s;
}
// The modifiers the layout asks for, around the key.
const QString kLayoutDown =
    u"if ((layout & 1) != 0) keybd_event(0x10, 0, 0, 0); if ((layout & 2) != 0) "
    u"keybd_event(0x11, 0, 0, 0); if ((layout & 4) != 0) keybd_event(0x12, 0, 0, 0);"_s;
const QString kLayoutUp =
    u"if ((layout & 4) != 0) keybd_event(0x12, 0, 2, 0); if ((layout & 2) != 0) "
    u"keybd_event(0x11, 0, 2, 0); if ((layout & 1) != 0) keybd_event(0x10, 0, 2, 0);"_s;
const QString kStroke = u"keybd_event(key, 0, 0, 0); keybd_event(key, 0, 2, 0);"_s;

}  // namespace

class TestHotkeysSystemCommands : public QObject {
    Q_OBJECT

private slots:
    void hotkey_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("body");  // between the script's fixed frame

        QTest::newRow("Ctrl+Shift+C")
            << keyConfig(u"c"_s, {u"hotkeyCtrl"_s, u"hotkeyShift"_s})
            << character(99) + u" keybd_event(0x11, 0, 0, 0); keybd_event(0x10, 0, 0, 0); "_s + kLayoutDown +
                   u' ' + kStroke + u' ' + kLayoutUp +
                   u" keybd_event(0x10, 0, 2, 0); keybd_event(0x11, 0, 2, 0);"_s;
        QTest::newRow("a alone") << keyConfig(u"a"_s)
                                 << character(97) + u' ' + kLayoutDown + u' ' + kStroke + u' ' + kLayoutUp;
        QTest::newRow("escape with blanks and Shift")
            << keyConfig(u"  Escape "_s, {u"hotkeyShift"_s})
            << u"byte key = 27; keybd_event(0x10, 0, 0, 0); "_s + kStroke + u" keybd_event(0x10, 0, 2, 0);"_s;
        QTest::newRow("all four modifiers, in their fixed order")
            << keyConfig(u"X"_s, {u"hotkeyCmd"_s, u"hotkeyOpt"_s, u"hotkeyShift"_s, u"hotkeyCtrl"_s})
            << character(120) +
                   u" keybd_event(0x11, 0, 0, 0); keybd_event(0x10, 0, 0, 0); keybd_event(0x12, 0, 0, 0); "
                   u"keybd_event(0x5B, 0, 0, 0); "_s +
                   kLayoutDown + u' ' + kStroke + u' ' + kLayoutUp +
                   u" keybd_event(0x5B, 0, 2, 0); keybd_event(0x12, 0, 2, 0); keybd_event(0x10, 0, 2, 0); "
                   u"keybd_event(0x11, 0, 2, 0);"_s;
        QJsonObject textTrue = keyConfig(u"v"_s, {u"hotkeyOpt"_s});
        textTrue.insert(u"hotkeyCtrl"_s, u"true"_s);
        QTest::newRow("only the boolean true counts")
            << textTrue
            << character(118) + u" keybd_event(0x12, 0, 0, 0); "_s + kLayoutDown + u' ' + kStroke + u' ' +
                   kLayoutUp + u" keybd_event(0x12, 0, 2, 0);"_s;
        // Characters are mapped by the keyboard layout when the script runs; their codes are not
        // virtual-key codes ("." would be Delete, "-" Insert, "[" the Windows key).
        for (const auto& [key, code] : {std::pair{u"5"_s, 53},
                                        {u"."_s, 46},
                                        {u"-"_s, 45},
                                        {u"["_s, 91},
                                        {u"/"_s, 47},
                                        {u"\u20AC"_s, 0x20AC},
                                        {u"\u0436"_s, 0x0436}}) {
            QTest::newRow(qPrintable(u"character "_s + key))
                << keyConfig(key) << character(code) + u' ' + kLayoutDown + u' ' + kStroke + u' ' + kLayoutUp;
        }
        QTest::newRow("quote becomes a number, never script text")
            << keyConfig(u"\""_s) << character(34) + u' ' + kLayoutDown + u' ' + kStroke + u' ' + kLayoutUp;
    }

    void hotkey() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, body);

        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::hotkey, config), ActionReply::success(u"Triggered hotkey"_s));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, u"powershell"_s);
        QCOMPARE(fixture.runner.calls[0].arguments, powerShell(expected::hotkey(body)));
    }

    // What the script's exit says: the layout has no key for the character, or the script failed.
    void hotkeyOutcomes_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key for the character")
            << 3 << QByteArray() << u"failed"_s << u"Unsupported key: \u00FC"_s;
        QTest::newRow("script failed") << 1 << QByteArray("Add-Type : Cannot add type.\r\nAt line:2\r\n")
                                       << u"failed"_s << u"Hotkey failed: Add-Type : Cannot add type."_s;
        QTest::newRow("pressed") << 0 << QByteArray() << u"success"_s << u"Triggered hotkey"_s;
    }
    void hotkeyOutcomes() {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QFETCH(QString, status);
        QFETCH(QString, message);
        ExecutorFixture fixture;
        fixture.answer(exitCode, {}, error);
        const ActionReply reply = fixture.run(ActionType::hotkey, keyConfig(u"\u00FC"_s));
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.message, message);
    }

    void namedKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");

        QTest::newRow("space") << u"space"_s << 32;
        QTest::newRow("return") << u"Return"_s << 13;
        QTest::newRow("enter") << u"enter"_s << 13;
        QTest::newRow("tab") << u"tab"_s << 9;
        QTest::newRow("escape") << u"escape"_s << 27;
        QTest::newRow("esc") << u"ESC"_s << 27;
        QTest::newRow("up") << u"up"_s << 38;
        QTest::newRow("down") << u"down"_s << 40;
        QTest::newRow("left") << u"left"_s << 37;
        QTest::newRow("right") << u"right"_s << 39;
        QTest::newRow("backspace") << u"backspace"_s << 8;
        QTest::newRow("delete") << u"delete"_s << 46;
    }

    void namedKeys() {
        QFETCH(QString, key);
        QFETCH(int, code);

        ExecutorFixture fixture;
        fixture.run(ActionType::hotkey, keyConfig(key));
        const QString number = QString::number(code);
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].arguments[3],
                 expected::hotkey(u"byte key = "_s + number + u"; "_s + kStroke));
    }

    void hotkeyRefusals_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing key") << QJsonObject{{u"hotkeyCtrl"_s, true}} << u"No key specified"_s;
        QTest::newRow("blank key") << keyConfig(u"   "_s) << u"No key specified"_s;
        QTest::newRow("function key") << keyConfig(u"F5"_s) << u"Unsupported key: f5"_s;
        QTest::newRow("unknown name trimmed") << keyConfig(u" PageDown "_s) << u"Unsupported key: pagedown"_s;
        QTest::newRow("character beyond one UTF-16 unit") << keyConfig(u"😀"_s) << u"Unsupported key: 😀"_s;
    }

    void hotkeyRefusals() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::hotkey, config), ActionReply::failed(message));
        QVERIFY(fixture.runner.calls.isEmpty());
    }

    void systemCommands_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const auto command = [](const QString& name) { return QJsonObject{{u"systemCommand"_s, name}}; };
        const QString ps = u"powershell"_s;
        QTest::newRow("missionControl")
            << command(u"missionControl"_s) << ps
            << powerShell(u"(New-Object -ComObject Wscript.Shell).SendKeys(\"^{UP}\")"_s)
            << u"Mission Control"_s;
        QTest::newRow("showDesktop") << command(u"showDesktop"_s) << ps
                                     << powerShell(
                                            u"(New-Object -ComObject shell.application).toggledesktop()"_s)
                                     << u"Show Desktop"_s;
        QTest::newRow("sleep") << command(u"sleep"_s) << ps << powerShell(expected::sleep())
                               << u"Computer sleeping"_s;
        QTest::newRow("missing means sleep")
            << QJsonObject{} << ps << powerShell(expected::sleep()) << u"Computer sleeping"_s;
        QTest::newRow("lock") << command(u"lock"_s) << u"rundll32.exe"_s
                              << QStringList{u"user32.dll,LockWorkStation"_s} << u"Locked screen"_s;
        QTest::newRow("emptyTrash") << command(u"emptyTrash"_s) << ps
                                    << powerShell(u"Clear-RecycleBin -Force -ErrorAction SilentlyContinue"_s)
                                    << u"Emptied Recycle Bin"_s;
        QTest::newRow("screensaver") << command(u"screensaver"_s) << u"rundll32.exe"_s
                                     << QStringList{u"user32.dll,LockWorkStation"_s}
                                     << u"Started screen saver"_s;
        QTest::newRow("toggleDarkMode") << command(u"toggleDarkMode"_s) << ps
                                        << powerShell(expected::darkMode()) << u"Toggled Dark Mode"_s;
        QTest::newRow("logout") << command(u"logout"_s) << u"shutdown.exe"_s << QStringList{u"/l"_s}
                                << u"Logged out"_s;
        QTest::newRow("restart") << command(u"restart"_s) << u"shutdown.exe"_s
                                 << QStringList{u"/r"_s, u"/t"_s, u"0"_s} << u"Restarting"_s;
        QTest::newRow("shutdown") << command(u"shutdown"_s) << u"shutdown.exe"_s
                                  << QStringList{u"/s"_s, u"/t"_s, u"0"_s} << u"Shutting down"_s;
    }

    void systemCommands() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);

        ExecutorFixture fixture;
        fixture.answer(5, "ignored", "ignored");
        QCOMPARE(fixture.run(ActionType::systemAction, config), ActionReply::success(message));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, program);
        QCOMPARE(fixture.runner.calls[0].arguments, arguments);
    }

    void unknownSystemCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("other word") << u"reboot"_s;
        QTest::newRow("wrong case") << u"Sleep"_s;
        QTest::newRow("empty") << QString();
    }

    void unknownSystemCommand() {
        QFETCH(QString, command);
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::systemAction, {{u"systemCommand"_s, command}}),
                 ActionReply::failed(u"Unknown system command: "_s + command));
        QVERIFY(fixture.runner.calls.isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestHotkeysSystemCommands)
#include "tst_hotkeys_system_commands.moc"
