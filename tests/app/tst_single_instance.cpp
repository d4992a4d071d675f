#include <QFile>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "single_instance.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString lockPath(const QString& name) const { return m_dir.filePath(name + u".lock"_s); }

private slots:
    void secondStartHandsItsRequestToTheFirst() {
        SingleInstance first(lockPath(u"corvanta-phone"_s));
        QStringList received;
        QVERIFY(first.acquire([&](const QString& request) { received << request; }));

        const QString link = u"corvanta://pair?host=10.0.0.2&port=53117&code=123456"_s;
        SingleInstance second(lockPath(u"corvanta-phone"_s));
        QVERIFY(!second.acquire({}));
        QVERIFY(second.handOver(link));
        QVERIFY(second.handOver(QString()));  // a start without a link brings the window forward
        QTRY_COMPARE(received, (QStringList{link, QString()}));

        // Other state (the other role, another configuration) runs on its own.
        SingleInstance other(lockPath(u"corvanta"_s));
        QVERIFY(other.acquire({}));
        SingleInstance nobody(lockPath(u"unused"_s));
        QVERIFY(!nobody.handOver(link));
    }

    void oversizedRequestIsDropped() {
        SingleInstance first(lockPath(u"oversized"_s));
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
        // What a copy that crashed leaves behind: its lock with a process id nobody has.
        QFile leftover(lockPath(u"crashed"_s));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("2147483000\ncorvanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        leftover.close();
        SingleInstance next(lockPath(u"crashed"_s));
        QStringList received;
        QVERIFY(next.acquire([&](const QString& request) { received << request; }));
        SingleInstance second(lockPath(u"crashed"_s));
        QVERIFY(second.handOver(u"here"_s));
        QTRY_COMPARE(received, QStringList{u"here"_s});
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
