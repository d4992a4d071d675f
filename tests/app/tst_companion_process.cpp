// Starts the real executables the way a user would and checks start-up and the orderly exit. Each
// runs in a network namespace of its own, so the companion's beacon and server reach no network.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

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

    void start(const char* binary) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, home.path() + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, home.path() + u"/data"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"COMPUTERNAME"_s, u"BENCH-RIG-01"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // unshare executes the program in place, so the process id stays the program's own.
        process.start(u"unshare"_s, {*namespaceFlag(), u"--"_s, QString::fromLocal8Bit(binary)});
    }
    QString config(const QString& relative) const { return home.path() + u"/config/"_s + relative; }
    QString stateFileText() const {
        QFile file(config(u"Corvanta/corvanta.ini"_s));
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

    void phoneRoleOpensLinksButDoesNotStartAtLogin() {
        Launch launch;
        launch.start(CORVANTA_PHONE_BINARY);
        QTRY_VERIFY_WITH_TIMEOUT(launch.stateFileText().contains(u"corvanta.v1"_s), 20000);
        QVERIFY(!QFile::exists(launch.config(u"autostart/Corvanta.desktop"_s)));
        QVERIFY(QFile::exists(launch.home.path() + u"/data/applications/corvanta-phone-links.desktop"_s));
        QVERIFY(launch.stateFileText().contains(u"My Mac"_s));
        ::kill(static_cast<pid_t>(launch.process.processId()), SIGTERM);
        QVERIFY(launch.process.waitForFinished(10000));
        QCOMPARE(launch.process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCompanionProcess)
#include "tst_companion_process.moc"
