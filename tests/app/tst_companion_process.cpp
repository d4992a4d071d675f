// Starts the real executables the way a user would and checks start-up and the orderly exit. Each
// runs in a network namespace of its own, so the companion's beacon and server reach no network.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <csignal>
#include <optional>
#include "platform/common/ini_prefs_store.h"
#include "support/other_user.h"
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
    // The phone role sends only where its pairing link points; with a link to loopback it may share
    // the test's network, to reach a server of the test.
    bool ownNetwork = true;

    void start(const char* binary, const QString& homePath = {}, const QStringList& arguments = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString homeFolder = homePath.isEmpty() ? home.path() : homePath;
        env.insert(u"HOME"_s, homeFolder);
        env.insert(u"XDG_CONFIG_HOME"_s, homeFolder + u"/config"_s);
        env.insert(u"XDG_DATA_HOME"_s, homeFolder + u"/data"_s);
        env.insert(u"XDG_CACHE_HOME"_s, homeFolder + u"/cache"_s);
        env.remove(u"XDG_RUNTIME_DIR"_s);  // the lock and socket go to the cache folder of this home
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"COMPUTERNAME"_s, u"BENCH-RIG-01"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        const QString program = QString::fromLocal8Bit(binary);
        if (ownNetwork) {
            // unshare executes the program in place, so the process id stays the program's own.
            process.start(u"unshare"_s, QStringList{*namespaceFlag(), u"--"_s, program} + arguments);
        } else {
            process.start(program, arguments);
        }
    }
    QString config(const QString& relative) const { return home.path() + u"/config/"_s + relative; }
    // A phone role past its first-run slides, whose pairing screen takes links at once.
    void onboardPhone() {
        QDir().mkpath(config(u"Corvanta"_s));
        corvanta::platform::IniPrefsStore prefs(config(u"Corvanta/corvanta-phone.ini"_s));
        QVERIFY(prefs.writeString(u"corvanta.v1"_s, u"{\"settings\": {\"hasSeenOnboarding\": true}}"_s));
    }
    void stop() {
        // A process id of 0 would signal the whole group.
        QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
    }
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

    // Every user of the computer reads each process's arguments in the process list: the phone role
    // keeps its pairing link out of them, uses it all the same, and a second start hands its link
    // over to the running copy.
    void phoneRoleKeepsItsLinkOutOfTheProcessList() {
        QTcpServer named, handedOver;  // the computers the links name
        QVERIFY(named.listen(QHostAddress::LocalHost) && handedOver.listen(QHostAddress::LocalHost));
        const auto linkTo = [](const QTcpServer& computer, const QString& code) {
            return u"corvanta://pair?host=127.0.0.1&port=%1&code=%2"_s.arg(computer.serverPort()).arg(code);
        };
        Launch phone;
        phone.ownNetwork = false;
        phone.onboardPhone();
        phone.start(CORVANTA_PHONE_BINARY, {}, {linkTo(named, u"135790"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(named.hasPendingConnections(), 20000);
        QFile commandLine(u"/proc/%1/cmdline"_s.arg(phone.process.processId()));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        const QByteArray listed = commandLine.readAll();
        QVERIFY2(!listed.contains("135790") && !listed.contains("corvanta:"), listed.constData());
        QVERIFY(listed.startsWith(CORVANTA_PHONE_BINARY));

        Launch second;
        second.ownNetwork = false;
        second.start(CORVANTA_PHONE_BINARY, phone.home.path(), {linkTo(handedOver, u"246801"_s)});
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitCode(), 0);
        const QString secondLog = QString::fromUtf8(second.process.readAllStandardError());
        QVERIFY2(secondLog.contains(u"Corvanta is already running for this user: showing its window"_s),
                 qPrintable(secondLog));
        QTRY_VERIFY_WITH_TIMEOUT(handedOver.hasPendingConnections(), 20000);
        phone.stop();
    }

    // Every folder and file the programs make is their user's alone, whatever the umask and whoever
    // comes first: another user lists no folder and reads no file of theirs.
    void everyFolderAndFileIsTheUsersAlone() {
        Launch companion;
        // Others may pass through the home folder, as they often may.
        QCOMPARE(::chmod(QFile::encodeName(companion.home.path()).constData(), 0755), 0);
        const mode_t previous = ::umask(0);  // the loosest there is, for both programs
        companion.start(CORVANTA_COMPANION_BINARY);
        Launch phone;
        phone.start(CORVANTA_PHONE_BINARY, companion.home.path());
        ::umask(previous);
        QTRY_VERIFY_WITH_TIMEOUT(companion.stateFileText().contains(u"corvanta.v1"_s), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(companion.stateFileText(u"corvanta-phone.ini"_s).contains(u"corvanta.v1"_s),
                                 20000);

        const QString home = companion.home.path();
        QStringList made;
        const QStringList tops{home + u"/config"_s, home + u"/data"_s, home + u"/cache/Corvanta/run"_s};
        for (const QString& top : tops) {
            made << top;
            QDirIterator below(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
            while (below.hasNext()) made << below.next();
        }
        QCOMPARE(made.filter(QRegularExpression(u"/run/corvanta(-phone)?-\\w+\\.lock$"_s)).size(), 2);
        for (const QString& path : std::as_const(made)) {
            // QSettings' own lock while it writes, which Qt makes and removes, inside the 0700 folder.
            if (path.endsWith(u".ini.lock"_s)) continue;
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            const mode_t mode = info.st_mode & 07777;
            if (S_ISDIR(info.st_mode))
                QVERIFY2(mode == 0700, qPrintable(path + u" %1"_s.arg(mode, 0, 8)));
            else if (S_ISSOCK(info.st_mode))
                QVERIFY2((mode & 077) == 0, qPrintable(path + u" %1"_s.arg(mode, 0, 8)));
            else
                QVERIFY2(mode == 0600, qPrintable(path + u" %1"_s.arg(mode, 0, 8)));
        }

        if (corvanta::test::canActAsOtherUser()) {
            using corvanta::test::runAsOtherUser;
            QVERIFY(runAsOtherUser({u"ls"_s, companion.config(u"Corvanta"_s)}) != 0);
            QVERIFY(runAsOtherUser({u"cat"_s, companion.config(u"Corvanta/corvanta.ini"_s)}) != 0);
        }
        phone.stop();
        companion.stop();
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
