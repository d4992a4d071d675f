// Starts the real executables the way a user would and checks start-up and the orderly exit. Each
// runs in a network namespace of its own, so the companion's beacon and server reach no network.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include "support/test_registry.h"

using namespace Qt::StringLiterals;

namespace {

// The unshare flag that gives this process a private network namespace here, or none.
std::optional<QString> namespaceFlag() {
    static const std::optional<QString> flag = []() -> std::optional<QString> {
        for (const QString& candidate : {u"-n"_s, u"-rn"_s}) {
            if (QProcess::execute(u"unshare"_s, {candidate, u"true"_s}) == 0) return candidate;
        }
        return std::nullopt;
    }();
    return flag;
}

struct Launch {
    QTemporaryDir home;
    QProcess process;

    void start(const char* binary, const QString& homePath = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString homeFolder = homePath.isEmpty() ? home.path() : homePath;
        env.insert(u"HOME"_s, homeFolder);
        env.insert(u"XDG_CONFIG_HOME"_s, homeFolder + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, homeFolder + u"/data"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"COMPUTERNAME"_s, u"BENCH-RIG-01"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // unshare executes the program in place, so the process id stays the program's own.
        process.start(u"unshare"_s, {*namespaceFlag(), u"--"_s, QString::fromLocal8Bit(binary)});
    }
    QString config(const QString& relative) const { return home.path() + u"/config/"_s + relative; }
    QString stateFileText(const QString& name = u"corvanta.ini"_s) const {
        QFile file(config(u"Corvanta/"_s + name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

}  // namespace

class TestCompanionProcess : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (!namespaceFlag()) QSKIP("No private network namespace can be made here");
    }

    void firstStartSavesStateRegistersLoginStartAndExitsCleanly() {
        Launch launch;
        launch.start(CORVANTA_COMPANION_BINARY);
        QVERIFY(launch.process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(launch.stateFileText().contains(u"corvanta.v1"_s), 20000);
        QVERIFY(launch.stateFileText().contains(u"BENCH RIG 01"_s));
        QVERIFY(QFile::exists(launch.config(u"autostart/Corvanta.desktop"_s)));

        ::kill(static_cast<pid_t>(launch.process.processId()), SIGTERM);
        QVERIFY(launch.process.waitForFinished(10000));
        QCOMPARE(launch.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launch.process.exitCode(), 0);
    }

    void failedLoginRegistrationIsLoggedAndStartUpGoesOn() {
        Launch launch;
        QDir().mkpath(launch.config(QString()));
        QFile blocker(launch.config(u"autostart"_s));  // a file where the autostart folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        launch.start(CORVANTA_COMPANION_BINARY);
        QTRY_VERIFY_WITH_TIMEOUT(launch.stateFileText().contains(u"corvanta.v1"_s), 20000);
        ::kill(static_cast<pid_t>(launch.process.processId()), SIGTERM);
        QVERIFY(launch.process.waitForFinished(10000));
        QCOMPARE(launch.process.exitCode(), 0);
        const QString log = QString::fromUtf8(launch.process.readAllStandardError());
        QVERIFY2(log.contains(u"Start-at-login registration is not fully configured: "_s), qPrintable(log));
    }

    // The phone role opens pairing links and keeps a file of its own, so it never overwrites the
    // companion's decks; it does not start at login.
    void phoneRoleOpensLinksAndKeepsItsOwnFile() {
        Launch launch;
        launch.start(CORVANTA_PHONE_BINARY);
        const QString phoneFile = u"corvanta-phone.ini"_s;
        QTRY_VERIFY_WITH_TIMEOUT(launch.stateFileText(phoneFile).contains(u"corvanta.v1"_s), 20000);
        QVERIFY(!QFile::exists(launch.config(u"autostart/Corvanta.desktop"_s)));
        QVERIFY(QFile::exists(launch.home.path() + u"/data/applications/corvanta-phone-links.desktop"_s));
        QVERIFY(launch.stateFileText(phoneFile).contains(u"My Mac"_s));
        QVERIFY(!QFile::exists(launch.config(u"Corvanta/corvanta.ini"_s)));
        ::kill(static_cast<pid_t>(launch.process.processId()), SIGTERM);
        QVERIFY(launch.process.waitForFinished(10000));
        QCOMPARE(launch.process.exitCode(), 0);
    }

    // A second companion of the same user does not start: it says so and brings the first forward.
    void secondCompanionShowsTheFirstAndLeaves() {
        Launch first;
        first.start(CORVANTA_COMPANION_BINARY);
        QTRY_VERIFY_WITH_TIMEOUT(first.stateFileText().contains(u"corvanta.v1"_s), 20000);

        Launch second;
        second.start(CORVANTA_COMPANION_BINARY, first.home.path());
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 0);
        const QString secondLog = QString::fromUtf8(second.process.readAllStandardError());
        QVERIFY2(secondLog.contains(u"Corvanta is already running for this user: showing its window"_s),
                 qPrintable(secondLog));
        QCOMPARE(first.process.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(first.process.processId()), SIGTERM);
        QVERIFY(first.process.waitForFinished(10000));
        QCOMPARE(first.process.exitCode(), 0);
        const QString firstLog = QString::fromUtf8(first.process.readAllStandardError());
        QVERIFY2(firstLog.contains(u"Another start asked for the window: showing it"_s),
                 qPrintable(firstLog));

        // Once the first has left, a new start runs.
        Launch third;
        third.start(CORVANTA_COMPANION_BINARY, first.home.path());
        QString thirdLog;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (thirdLog += QString::fromUtf8(third.process.readAllStandardError())).contains(u"Host server listening"_s),
            qPrintable(thirdLog), 20000);
        ::kill(static_cast<pid_t>(third.process.processId()), SIGTERM);
        QVERIFY(third.process.waitForFinished(10000));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestCompanionProcess)
#include "tst_companion_process.moc"
