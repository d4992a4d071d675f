#include <QTest>

#include "executor_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

QString windowScript(const QString& title, const QString& keys) {
    return u"$ws = New-Object -ComObject Wscript.Shell; if ($ws.AppActivate(\""_s + title +
           u"\")) { Start-Sleep -Milliseconds 100; $ws.SendKeys(\""_s + keys +
           u"\"); \"success\" } else { \""_s + title + u" window not found\" }"_s;
}

}  // namespace

class TestMeetingApps : public QObject {
    Q_OBJECT

private slots:
    void keys_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("script");

        using T = ActionType;
        const auto discord = [](const QString& command) {
            return QJsonObject{{u"discordCommand"_s, command}};
        };
        const auto zoom = [](const QString& command) { return QJsonObject{{u"zoomCommand"_s, command}}; };
        QTest::newRow("discord default mutes")
            << T::discord << QJsonObject{} << windowScript(u"Discord"_s, u"^+m"_s);
        QTest::newRow("discord muteMic")
            << T::discord << discord(u"muteMic"_s) << windowScript(u"Discord"_s, u"^+m"_s);
        QTest::newRow("discord deafen")
            << T::discord << discord(u"deafen"_s) << windowScript(u"Discord"_s, u"^+d"_s);
        // The backtick is PowerShell's escape character: doubled, SendKeys still gets Shift+`.
        QTest::newRow("discord overlay")
            << T::discord << discord(u"toggleOverlay"_s) << windowScript(u"Discord"_s, u"+``"_s);
        QTest::newRow("zoom default mutes") << T::zoom << QJsonObject{} << windowScript(u"Zoom"_s, u"%a"_s);
        QTest::newRow("zoom video") << T::zoom << zoom(u"toggleVideo"_s) << windowScript(u"Zoom"_s, u"%v"_s);
        QTest::newRow("zoom share") << T::zoom << zoom(u"shareScreen"_s) << windowScript(u"Zoom"_s, u"%s"_s);
        QTest::newRow("zoom leave") << T::zoom << zoom(u"leaveMeeting"_s) << windowScript(u"Zoom"_s, u"%q"_s);
    }

    void keys() {
        QFETCH(ActionType, type);
        QFETCH(QJsonObject, config);
        QFETCH(QString, script);

        ExecutorFixture fixture;
        fixture.answer(0, "success\r\n");
        const QString app = type == ActionType::zoom ? u"Zoom"_s : u"Discord"_s;
        QCOMPARE(fixture.run(type, config), ActionReply::success(app + u": executed action"_s));
        QCOMPARE(fixture.runner.calls.size(), 1);
        QCOMPARE(fixture.runner.calls[0].program, u"powershell"_s);
        QCOMPARE(fixture.runner.calls[0].arguments, powerShell(script));
    }

    // The script's output decides the reply; the exit code does not.
    void output_data() {
        QTest::addColumn<ActionType>("type");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");

        using T = ActionType;
        QTest::newRow("zoom not running") << T::zoom << 0 << QByteArray("Zoom window not found\r\n")
                                          << u"Zoom window not found"_s << u"failed"_s;
        QTest::newRow("discord not running") << T::discord << 0 << QByteArray("Discord window not found\r\n")
                                             << u"Discord window not found"_s << u"failed"_s;
        QTest::newRow("zoom silent") << T::zoom << 1 << QByteArray(" \r\n") << u"Failed to control Zoom"_s
                                     << u"failed"_s;
        QTest::newRow("discord silent")
            << T::discord << 0 << QByteArray() << u"Failed to control Discord"_s << u"failed"_s;
        QTest::newRow("other output") << T::discord << 0 << QByteArray("Exception calling SendKeys\r\n")
                                      << u"Exception calling SendKeys"_s << u"failed"_s;
        QTest::newRow("success despite exit code")
            << T::zoom << 1 << QByteArray("  success  ") << u"Zoom: executed action"_s << u"success"_s;
    }

    void output() {
        QFETCH(ActionType, type);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QString, message);
        QFETCH(QString, status);

        ExecutorFixture fixture;
        fixture.answer(exitCode, output);
        QCOMPARE(fixture.run(type), (ActionReply{message, status}));
    }

    void unknownCommand() {
        ExecutorFixture fixture;
        QCOMPARE(fixture.run(ActionType::discord, {{u"discordCommand"_s, u"stream"_s}}),
                 ActionReply::failed(u"Unknown Discord command"_s));
        QCOMPARE(fixture.run(ActionType::zoom, {{u"zoomCommand"_s, u"muteMic "_s}}),
                 ActionReply::failed(u"Unknown Zoom command"_s));
        QVERIFY(fixture.runner.calls.isEmpty());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestMeetingApps)
#include "tst_meeting_apps.moc"
