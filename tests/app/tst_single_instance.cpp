#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <QUuid>

#include "single_instance.h"

using namespace Qt::StringLiterals;
using corvanta::SingleInstance;

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondStartHandsItsLinkToTheFirst() {
        const QString key = QUuid::createUuid().toString();
        SingleInstance first(key);
        QVERIFY(!first.forward(u"nobody listens yet"_s));
        QStringList received;
        QVERIFY(first.listen([&](const QString& link) { received << link; }));

        const QString link = u"corvanta://pair?host=10.0.0.2&port=53117&code=123456"_s;
        SingleInstance second(key);
        QVERIFY(second.forward(link));
        QVERIFY(second.forward(QString()));  // a start without a link brings the window forward
        QTRY_COMPARE(received, (QStringList{link, QString()}));

        // Other state (another user, another configuration) is another instance.
        SingleInstance other(key + u"-other"_s);
        QVERIFY(!other.forward(link));
    }

    void oversizedTextIsDropped() {
        const QString key = QUuid::createUuid().toString();
        SingleInstance first(key);
        QStringList received;
        QVERIFY(first.listen([&](const QString& link) { received << link; }));
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        QVERIFY(socket.waitForConnected(2000));
        socket.write(QByteArray(SingleInstance::kMaxLinkBytes + 100, 'x'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QVERIFY(received.isEmpty());
    }

    void staleSocketOfACrashedProgramIsReplaced() {
        const QString key = QUuid::createUuid().toString();
        SingleInstance next(key);
        // What a program that crashed leaves behind: the socket's file, with nobody listening.
        QFile leftover(QDir::tempPath() + u'/' + next.serverName());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        QVERIFY(!next.forward(u"anyone?"_s));
        QVERIFY(next.listen([](const QString&) {}));
        SingleInstance second(key);
        QVERIFY(second.forward(u"here"_s));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
