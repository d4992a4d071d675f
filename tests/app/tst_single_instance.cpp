#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/private_files.h"
#include "single_instance.h"
#include "support/other_user.h"
#include "support/test_registry.h"
#include "user_runtime_folder.h"

using namespace Qt::StringLiterals;
using corvanta::SingleInstance;
using corvanta::test::canActAsOtherUser;
using corvanta::test::kOtherUser;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// The socket peer, run as the other user.
void startAsOtherUser(QProcess& process, const QStringList& arguments) {
    process.start(u"setpriv"_s,
                  corvanta::test::asOtherUser(QStringList{QStringLiteral(LOCAL_SOCKET_PEER)} + arguments));
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_runtime;  // the user's runtime folder, 0700
    int m_runs = 0;

    QString statePath(const QString& name) const { return m_dir.filePath(u"config/"_s + name + u".ini"_s); }
    const QString m_link = u"corvanta://pair?host=10.0.0.2&port=53117&code=123456"_s;

private slots:
    // Like /run/user: anyone may pass through to the users' own folders.
    void initTestCase() { QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0); }

    void init() {
        // Short: a socket's path has room for about a hundred characters.
        m_runtime = m_dir.filePath(u"run"_s + QString::number(++m_runs));
        QVERIFY(corvanta::platform::makePrivateFolder(m_runtime));
    }

    void secondStartHandsItsRequestToTheFirst() {
        SingleInstance first(statePath(u"corvanta-phone"_s), m_runtime);
        QStringList received;
        QVERIFY(first.acquire([&](const QString& request) { received << request; }));

        SingleInstance second(statePath(u"corvanta-phone"_s), m_runtime);
        QVERIFY(!second.acquire({}));
        QVERIFY(second.handOver(m_link));
        QVERIFY(second.handOver(QString()));  // a start without a link brings the window forward
        QTRY_COMPARE(received, (QStringList{m_link, QString()}));

        // Other state (the other role, another configuration) runs on its own.
        SingleInstance other(statePath(u"corvanta"_s), m_runtime);
        QVERIFY(other.acquire({}));
        SingleInstance nobody(statePath(u"unused"_s), m_runtime);
        QVERIFY(!nobody.handOver(m_link));
    }

    void oversizedRequestIsDropped() {
        SingleInstance first(statePath(u"oversized"_s), m_runtime);
        QStringList received;
        QVERIFY(first.acquire([&](const QString& request) { received << request; }));
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(QByteArray(SingleInstance::kMaxRequestBytes + 100, 'x'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QVERIFY(received.isEmpty());
    }

    void lockOfACopyThatCrashedIsTakenOver() {
        SingleInstance next(statePath(u"crashed"_s), m_runtime);
        // What a copy that crashed leaves behind: its lock file and its socket.
        QFile leftover(next.lockPath());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("2147483000\ncorvanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        leftover.close();
        QFile(next.serverName()).open(QIODevice::WriteOnly);

        QStringList received;
        QVERIFY(next.acquire([&](const QString& request) { received << request; }));
        SingleInstance second(statePath(u"crashed"_s), m_runtime);
        QVERIFY(second.handOver(u"here"_s));
        QTRY_COMPARE(received, QStringList{u"here"_s});
    }

    // Made owner-only whatever the umask.
    void lockAndSocketAreTheUsersAlone() {
        const mode_t previous = ::umask(0);
        SingleInstance first(statePath(u"modes"_s), m_runtime);
        const bool acquired = first.acquire({});
        ::umask(previous);
        QVERIFY(acquired);
        QCOMPARE(modeOf(first.lockPath()) & 0777, mode_t(0600));
        QVERIFY(S_ISSOCK(modeOf(first.serverName())));
        QCOMPARE(modeOf(first.serverName()) & 077, mode_t(0));
    }

    // The lock and socket go to $XDG_RUNTIME_DIR only when it is this user's alone; else to a
    // private folder of ours.
    void runtimeFolderIsTheUsersAlone_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherUsers");
        QTest::addColumn<bool>("used");
        QTest::newRow("private") << u"own"_s << 0700 << false << true;
        QTest::newRow("shared like /tmp") << u"shared"_s << 01777 << false << false;
        QTest::newRow("group may enter") << u"group"_s << 0750 << false << false;
        QTest::newRow("another user's") << u"theirs"_s << 0700 << true << false;
        QTest::newRow("unset") << QString() << 0 << false << false;
    }
    void runtimeFolderIsTheUsersAlone() {
        QFETCH(QString, runtime);
        QFETCH(int, mode);
        QFETCH(bool, otherUsers);
        QFETCH(bool, used);
        const QString folder = runtime.isEmpty() ? QString() : m_dir.filePath(runtime);
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
            if (otherUsers && ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) != 0)
                QSKIP("This process cannot give a folder to another user");
        }
        qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath(u"cache"_s).toUtf8());
        const QString chosen = corvanta::userRuntimeFolder();
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");

        QCOMPARE(chosen, used ? folder : m_dir.filePath(u"cache/Corvanta/run"_s));
        QCOMPARE(modeOf(chosen) & 07777, mode_t(0700));
    }

    // Another user's program in the socket's place never gets a link: it cannot make the socket in
    // the user's folder, and one that is there anyway is refused for the file's owner and for the
    // program behind it.
    void linkNeverReachesAnotherUsersProgram() {
        if (!canActAsOtherUser()) QSKIP("No second user can be played here");
        SingleInstance phone(statePath(u"corvanta-phone"_s), m_runtime);
        QProcess squatter;
        startAsOtherUser(squatter, {u"listen"_s, phone.serverName()});
        QVERIFY(squatter.waitForFinished(10000));
        QVERIFY2(squatter.exitCode() != 0, squatter.readAllStandardOutput().constData());

        // Made while the folder stood open.
        const QByteArray folder = QFile::encodeName(m_runtime);
        QCOMPARE(::chmod(folder.constData(), 0777), 0);
        startAsOtherUser(squatter, {u"listen"_s, phone.serverName()});
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += squatter.readAllStandardOutput()).contains("listening"), 10000);
        QCOMPARE(::chmod(folder.constData(), 0700), 0);

        QVERIFY(!phone.handOver(m_link));
        // The file passes for this user's; the program behind it is still the other user's.
        QCOMPARE(::chown(QFile::encodeName(phone.serverName()).constData(), ::geteuid(), ::getegid()), 0);
        QVERIFY(!phone.handOver(m_link));

        // The squatter takes what does reach it, so a link handed over would have shown before this.
        QLocalSocket direct;
        direct.connectToServer(phone.serverName());
        QVERIFY(direct.waitForConnected(5000));
        direct.write("control\n");
        QVERIFY(direct.waitForBytesWritten(5000));
        QTRY_VERIFY_WITH_TIMEOUT((output += squatter.readAllStandardOutput()).contains("received control"),
                                 10000);
        QVERIFY2(!output.contains("123456"), output.constData());
        squatter.kill();
        squatter.waitForFinished();
    }

    // Another user who reaches the socket (here its folder and socket were opened up) hands nothing
    // over.
    void requestsFromAnotherUserAreRefused() {
        if (!canActAsOtherUser()) QSKIP("No second user can be played here");
        SingleInstance first(statePath(u"corvanta-phone"_s), m_runtime);
        QStringList received;
        QVERIFY(first.acquire([&](const QString& request) { received << request; }));
        QCOMPARE(::chmod(QFile::encodeName(m_runtime).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(first.serverName()).constData(), 0777), 0);

        QProcess stranger;
        startAsOtherUser(stranger, {u"send"_s, first.serverName(), m_link});
        QVERIFY(stranger.waitForFinished(10000));
        QCOMPARE(stranger.exitCode(), 0);  // it did reach the socket

        SingleInstance second(statePath(u"corvanta-phone"_s), m_runtime);
        QVERIFY(second.handOver(u"mine"_s));
        QTRY_COMPARE(received, QStringList{u"mine"_s});
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
