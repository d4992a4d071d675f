#include <QTcpServer>
#include <QTest>

#include "exec/obs_client.h"
#include "executor_fixture.h"
#include "fake_obs_server.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

const QString kCouldNotConnect =
    u"Could not connect to OBS. Ensure OBS is running and WebSockets (port 4455, no password) is enabled."_s;

ObsOptions at(const QUrl& url) {
    ObsOptions options;
    options.url = url;
    return options;
}

QJsonObject command(const QString& name) {
    return {{u"obsCommand"_s, name}};
}

ActionReply run(const QJsonObject& config, const ObsOptions& options) {
    return QCoro::waitFor(runObs(config, options));
}

// A port on which nothing listens any more.
QUrl deadUrl() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(u"ws://127.0.0.1:"_s + QString::number(port));
}

}  // namespace

class TestObsClient : public QObject {
    Q_OBJECT

private slots:
    void requests_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("message");

        const auto request = [](const QString& type, const QString& data) -> QString {
            return u"{\"op\":6,\"d\":{\"requestType\":\""_s + type +
                   u"\",\"requestId\":\"corvanta_req\",\"requestData\":"_s + data + u"}}"_s;
        };
        QTest::newRow("default records") << QJsonObject{} << request(u"ToggleRecord"_s, u"{}"_s)
                                         << u"OBS: executed ToggleRecord successfully"_s;
        QTest::newRow("stream") << command(u"toggleStream"_s) << request(u"ToggleStream"_s, u"{}"_s)
                                << u"OBS: executed ToggleStream successfully"_s;
        QTest::newRow("virtual camera")
            << command(u"toggleVirtualCam"_s) << request(u"ToggleVirtualCam"_s, u"{}"_s)
            << u"OBS: executed ToggleVirtualCam successfully"_s;
        QTest::newRow("pause") << command(u"toggleRecordPause"_s) << request(u"ToggleRecordPause"_s, u"{}"_s)
                               << u"OBS: executed ToggleRecordPause successfully"_s;
        QTest::newRow("replay start")
            << command(u"startReplayBuffer"_s) << request(u"StartReplayBuffer"_s, u"{}"_s)
            << u"OBS: executed StartReplayBuffer successfully"_s;
        QTest::newRow("replay save") << command(u"saveReplayBuffer"_s)
                                     << request(u"SaveReplayBuffer"_s, u"{}"_s)
                                     << u"OBS: executed SaveReplayBuffer successfully"_s;
        QTest::newRow("scene") << QJsonObject{{u"obsCommand"_s, u"switchScene"_s},
                                              {u"obsScene"_s, u"Be \"right\" back"_s}}
                               << request(u"SetCurrentProgramScene"_s,
                                          u"{\"sceneName\":\"Be \\\"right\\\" back\"}"_s)
                               << u"OBS: executed SetCurrentProgramScene successfully"_s;
        QTest::newRow("mute") << QJsonObject{{u"obsCommand"_s, u"toggleMuteAudio"_s},
                                             {u"obsSource"_s, u"Mic/Aux"_s}}
                              << request(u"ToggleInputMute"_s, u"{\"inputName\":\"Mic/Aux\"}"_s)
                              << u"OBS: executed ToggleInputMute successfully"_s;
    }

    void requests() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, request);
        QFETCH(QString, message);

        FakeObsServer obs;
        QCOMPARE(run(config, at(obs.url())), ActionReply::success(message));
        QCOMPARE(obs.received, (QStringList{u"{\"op\":1,\"d\":{\"rpcVersion\":1}}"_s, request}));
    }

    void failures_data() {
        QTest::addColumn<std::optional<QString>>("comment");
        QTest::addColumn<QString>("message");

        QTest::newRow("with comment")
            << std::optional<QString>(u"No source was found"_s) << u"OBS error: No source was found"_s;
        QTest::newRow("without comment") << std::optional<QString>() << u"OBS error: Unknown error"_s;
    }

    void failures() {
        QFETCH(std::optional<QString>, comment);
        QFETCH(QString, message);

        FakeObsServer obs;
        obs.result = false;
        obs.comment = comment;
        QCOMPARE(run({}, at(obs.url())), ActionReply::failed(message));
    }

    void otherMessagesAreIgnored() {
        FakeObsServer obs;
        obs.noiseFirst = true;
        QCOMPARE(run({}, at(obs.url())), ActionReply::success(u"OBS: executed ToggleRecord successfully"_s));
    }

    void serverClosesAfterIdentify() {
        FakeObsServer obs;
        obs.mode = FakeObsServer::Mode::closeOnIdentify;
        QCOMPARE(run({}, at(obs.url())), ActionReply::failed(u"OBS connection closed prematurely"_s));
        QCOMPARE(obs.received, QStringList{u"{\"op\":1,\"d\":{\"rpcVersion\":1}}"_s});
    }

    void unreadableAnswer() {
        FakeObsServer obs;
        obs.mode = FakeObsServer::Mode::garbage;
        const ActionReply reply = run({}, at(obs.url()));
        QCOMPARE(reply.status, u"failed"_s);
        QVERIFY2(reply.message.startsWith(u"OBS communication error: "_s), qPrintable(reply.message));
    }

    // Waits the whole reply time of three seconds.
    void silenceTimesOut() {
        FakeObsServer obs;
        obs.mode = FakeObsServer::Mode::silent;
        QCOMPARE(run({}, at(obs.url())), ActionReply::failed(u"OBS command timed out"_s));
        QCOMPARE(obs.received.size(), 2);
    }

    void nothingListening() { QCOMPARE(run({}, at(deadUrl())), ActionReply::failed(kCouldNotConnect)); }

    // A peer that takes the connection but never completes the upgrade: given up after two seconds.
    void handshakeNeverCompletes() {
        QTcpServer stalled;
        QVERIFY(stalled.listen(QHostAddress::LocalHost, 0));
        const QUrl url(u"ws://127.0.0.1:"_s + QString::number(stalled.serverPort()));
        QCOMPARE(run({}, at(url)), ActionReply::failed(kCouldNotConnect));
    }

    void refusedBeforeConnecting_data() {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("message");

        QTest::newRow("no scene") << QJsonObject{{u"obsCommand"_s, u"switchScene"_s}}
                                  << u"Scene name is empty"_s;
        QTest::newRow("no source") << QJsonObject{{u"obsCommand"_s, u"toggleMuteAudio"_s},
                                                  {u"obsSource"_s, u""_s}}
                                   << u"Audio source is empty"_s;
        QTest::newRow("unknown") << command(u"startStream"_s) << u"Unknown OBS command: startStream"_s;
    }

    void refusedBeforeConnecting() {
        QFETCH(QJsonObject, config);
        QFETCH(QString, message);

        FakeObsServer obs;
        QCOMPARE(run(config, at(obs.url())), ActionReply::failed(message));
        QTest::qWait(0);
        QCOMPARE(obs.connections, 0);
    }

    // Two requests at once use two connections with the same id; each gets its own answer.
    void twoAtOnce() {
        FakeObsServer obs;
        QCoro::Task<ActionReply> first = runObs(command(u"toggleStream"_s), at(obs.url()));
        QCoro::Task<ActionReply> second = runObs(QJsonObject{}, at(obs.url()));
        QCOMPARE(QCoro::waitFor(second), ActionReply::success(u"OBS: executed ToggleRecord successfully"_s));
        QCOMPARE(QCoro::waitFor(first), ActionReply::success(u"OBS: executed ToggleStream successfully"_s));
        QCOMPARE(obs.connections, 2);
    }

    void throughTheExecutor() {
        FakeObsServer obs;
        ExecutorOptions options;
        options.obs = at(obs.url());
        ExecutorFixture fixture(options);
        QCOMPARE(fixture.run(ActionType::obs, command(u"saveReplayBuffer"_s)),
                 ActionReply::success(u"OBS: executed SaveReplayBuffer successfully"_s));
    }

    void defaultsPointAtTheLocalObs() {
        const ObsOptions options;
        QCOMPARE(options.url, QUrl(u"ws://localhost:4455"_s));
        QCOMPARE(options.connectTimeout, std::chrono::milliseconds(2000));
        QCOMPARE(options.replyTimeout, std::chrono::milliseconds(3000));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestObsClient)
#include "tst_obs_client.moc"
