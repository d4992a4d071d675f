#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include "core/app_store.h"
#include "net/msg.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"
#include "remote/screen_capture_service.h"
#include "remote/screen_share.h"
#include "support/remote_stream_client.h"
#include "support/test_registry.h"

using namespace corvanta;

namespace {

platform::ProcessResult displaysOutput(const QByteArray& out) {
    platform::ProcessResult result;
    result.exitCode = 0;
    result.standardOutput = out;
    return result;
}

// A computer-role store, the capture service on the stand-in, and the messages sent to the phones.
struct ShareFixture {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    platform::FakeProcessRunner displayQuery;
    QString captureProgram = QStringLiteral(CAPTURE_STAND_IN);
    QStringList captureArguments;
    // What readying the capture answers (the desktop's permission on Wayland), and how often it was undone.
    std::optional<QString> prepareProblem;
    int prepared = 0;
    int ended = 0;
    QList<QCborMap> sent;
    std::unique_ptr<AppStore> store;
    std::unique_ptr<remote::ScreenCaptureService> capture;
    std::unique_ptr<remote::ScreenShare> share;

    ShareFixture() {
        displayQuery.respond = [](const auto&) {
            return displaysOutput(
                "{\"id\":3,\"name\":\"\\\\\\\\.\\\\DISPLAY3\",\"width\":1600,\"height\":900,\"x\":0,\"y\":0,"
                "\"isMain\":true}\n"
                "{\"id\":4,\"name\":\"\\\\\\\\.\\\\DISPLAY4\",\"width\":800,\"height\":600,\"x\":1600,\"y\":"
                "0,\"isMain\":false}");
        };
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets});
        if (!QTest::qWaitFor([&] { return store->ready(); })) qFatal("store did not become ready");
        remote::ScreenCaptureOptions options;
        options.streamAddress = QHostAddress::LocalHost;
        options.captureCommand = [this](int) {
            return remote::ProcessCommand{captureProgram, captureArguments};
        };
        options.restartDelays = {std::chrono::milliseconds(10), std::chrono::milliseconds(10)};
        options.prepareCapture = [this]() -> QCoro::Task<std::optional<QString>> {
            ++prepared;
            // A copy: QCoro moves from what co_return names, and the fixture keeps its answer.
            const std::optional<QString> answer = prepareProblem;
            co_return answer;
        };
        options.endCapture = [this] { ++ended; };
        capture = std::make_unique<remote::ScreenCaptureService>(
            displayQuery, [](const QHostAddress&) { return true; }, options);
        share = std::make_unique<remote::ScreenShare>(*store, *capture,
                                                      [this](const QCborMap& message) { sent << message; });
    }

    QStringList sentTypes() const {
        QStringList types;
        for (const QCborMap& message : sent) types << message.value(QStringLiteral("type")).toString();
        return types;
    }
    // Whether the start raised; QCoro::waitFor itself would never return from a task that throws.
    bool startRaises() { return QCoro::waitFor(raises(share.get())); }
    static QCoro::Task<bool> raises(remote::ScreenShare* share) {
        try {
            co_await share->startScreenShare();
        } catch (const remote::ScreenCaptureException&) {
            co_return true;
        }
        co_return false;
    }
    int lastPort() const { return int(sent.last().value(QStringLiteral("port")).toInteger()); }
};

}  // namespace

class TstScreenShare : public QObject {
    Q_OBJECT

private slots:
    void refreshSelectsTheFirstDisplayOnce() {
        ShareFixture f;
        QSignalSpy notified(f.store.get(), &AppStore::stateChanged);
        QCoro::waitFor(f.share->refreshDisplays());
        QCOMPARE(f.store->session().displays.size(), 2);
        QCOMPARE(f.store->session().selectedDisplayId, std::optional<int>(3));
        QCOMPARE(notified.size(), 1);

        QCoro::waitFor(f.share->setSelectedDisplay(4));
        QCoro::waitFor(f.share->refreshDisplays());
        QCOMPARE(f.store->session().selectedDisplayId, std::optional<int>(4));
        QVERIFY(f.sent.isEmpty());  // nothing to tell the phones while not sharing
    }

    void startAnnouncesTheStreamAndAskingAgainRepeatsIt() {
        ShareFixture f;
        QCoro::waitFor(f.share->refreshDisplays());
        QCoro::waitFor(f.share->startScreenShare());
        QVERIFY(f.store->session().isScreenSharing);
        const int port = f.lastPort();
        QCOMPARE(f.sent, QList<QCborMap>{net::Msg::screenShareStarted(port, 1600, 900)});

        QCoro::waitFor(f.share->handleRequest(true));  // a phone that asks again learns the same port
        QCOMPARE(f.sent.size(), 2);
        QCOMPARE(f.sent[1], net::Msg::screenShareStarted(port, 1600, 900));

        StreamClient viewer;
        QVERIFY(viewer.request(quint16(port)));
        QVERIFY(viewer.waitForFrames(1));

        QCoro::waitFor(f.share->handleRequest(false));
        QVERIFY(!f.store->session().isScreenSharing);
        QCOMPARE(f.sent.last(), net::Msg::screenShareStopped());
        QVERIFY(viewer.waitForClose());
    }

    // The display changed size under a running share: the phones learn the frames' new size on the
    // same stream, and the display list is read again.
    void aResizedPictureIsAnnouncedAgain() {
        ShareFixture f;
        QTemporaryDir folder;
        const auto header = [&](const QString& name, int width, int height) {
            // Start marker and a baseline frame header: all a reader needs for the size.
            QByteArray jpeg = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000FFC00011");
            jpeg += char(8);
            jpeg += char(height >> 8);
            jpeg += char(height & 0xFF);
            jpeg += char(width >> 8);
            jpeg += char(width & 0xFF);
            jpeg += QByteArray::fromHex("03012200021101031101FFD9");
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            return file.fileName();
        };
        f.captureArguments = {QStringLiteral("--jpeg"),         header(QStringLiteral("a.jpg"), 1600, 900),
                              QStringLiteral("--switch-after"), QStringLiteral("3"),
                              QStringLiteral("--then-jpeg"),    header(QStringLiteral("b.jpg"), 640, 1080)};
        QCoro::waitFor(f.share->refreshDisplays());
        const int queriesBefore = int(f.displayQuery.calls.size());
        QCoro::waitFor(f.share->startScreenShare());
        const int port = f.lastPort();
        StreamClient viewer;
        QVERIFY(viewer.request(quint16(port)));
        QTRY_COMPARE(f.sent.size(), 2);
        QCOMPARE(f.sent, (QList<QCborMap>{net::Msg::screenShareStarted(port, 1600, 900),
                                          net::Msg::screenShareStarted(port, 640, 1080)}));
        QCOMPARE(f.capture->info(), (remote::CaptureInfo{1080, port, 640}));
        QTRY_VERIFY(int(f.displayQuery.calls.size()) > queriesBefore + 1);
        QVERIFY(viewer.waitForFrames(5));
        QCOMPARE(f.sent.size(), 2);  // the same size again is no news
    }

    void switchingDisplayWhileSharingStopsThenStarts() {
        ShareFixture f;
        QCoro::waitFor(f.share->refreshDisplays());
        QCoro::waitFor(f.share->toggleScreenShare());
        const int firstPort = f.lastPort();
        QCoro::waitFor(f.share->setSelectedDisplay(4));
        QCOMPARE(f.sentTypes(),
                 (QStringList{QStringLiteral("screenShareStarted"), QStringLiteral("screenShareStopped"),
                              QStringLiteral("screenShareStarted")}));
        QCOMPARE(f.sent.last().value(QStringLiteral("width")).toInteger(), 800);
        QVERIFY(f.lastPort() != 0);
        QVERIFY(f.capture->isCapturing());
        Q_UNUSED(firstPort);  // the new port may or may not differ; the system chooses

        QCoro::waitFor(f.share->toggleScreenShare());
        QVERIFY(!f.capture->isCapturing());
        QCOMPARE(f.sentTypes().last(), QStringLiteral("screenShareStopped"));
    }

    // A failed start is an answer too: the phone that asked hears "screenShareStopped" instead of
    // waiting for a stream that never comes.
    void failedStartIsLoggedRaisedAndAnswered() {
        ShareFixture f;
        f.captureProgram = QStringLiteral("/nonexistent/capture");
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^ScreenShare start failed: "
                                                            "ScreenCaptureException\\(START_FAILED\\): .+")));
        QVERIFY(f.startRaises());
        QVERIFY(!f.store->session().isScreenSharing);
        QCOMPARE(f.sentTypes(), QStringList{QStringLiteral("screenShareStopped")});
        QVERIFY(!f.sent.first().value(QStringLiteral("reason")).toString().isEmpty());

        // A phone's request fails the same way, but nothing is raised to the server.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScreenShare start failed: ")));
        QCoro::waitFor(f.share->handleRequest(true));
        QCOMPARE(f.sentTypes(),
                 (QStringList{QStringLiteral("screenShareStopped"), QStringLiteral("screenShareStopped")}));
    }

    // A capture process that keeps dying is given up after its restarts: the share ends and the
    // phones are told, instead of a live share with no frames.
    void captureThatKeepsDyingEndsTheShare() {
        ShareFixture f;
        f.captureArguments = {QStringLiteral("--count"), QStringLiteral("0"), QStringLiteral("--exit"),
                              QStringLiteral("1")};
        QCoro::waitFor(f.share->startScreenShare());
        QVERIFY(f.store->session().isScreenSharing);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Screen capture restarts in ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Screen capture restarts in ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Screen capture stopped: ")));
        QVERIFY(QTest::qWaitFor([&] { return !f.store->session().isScreenSharing; }, 10000));
        QCOMPARE(f.sentTypes(),
                 (QStringList{QStringLiteral("screenShareStarted"), QStringLiteral("screenShareStopped")}));
        // The phone hears why, not just that the share stopped.
        QVERIFY(f.sent.last().value(QStringLiteral("reason")).toString().startsWith(
            QStringLiteral("Screen sharing stopped: the capture process ended with exit code 1")));
        QVERIFY(!f.capture->isCapturing());
        QVERIFY(!f.capture->streamServer());
        QCOMPARE(f.ended, 1);
    }

    // A start the desktop refuses (its permission dialog declined) tells the phone in the desktop's
    // words, starts no capture process and undoes what readying began; a later start asks again.
    void refusedPermissionIsToldToThePhone() {
        ShareFixture f;
        f.prepareProblem = QStringLiteral("Screen sharing was declined in the desktop's permission dialog");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^ScreenShare start failed: ")));
        QCoro::waitFor(f.share->handleRequest(true));
        QVERIFY(!f.store->session().isScreenSharing);
        QVERIFY(!f.capture->streamServer());
        QCOMPARE(f.sent, QList<QCborMap>{net::Msg::screenShareStopped(*f.prepareProblem)});
        QCOMPARE(f.sent.first().value(QStringLiteral("reason")).toString(), *f.prepareProblem);
        QCOMPARE(f.ended, 1);

        f.prepareProblem.reset();
        QCoro::waitFor(f.share->startScreenShare());
        QVERIFY(f.store->session().isScreenSharing);
        QCOMPARE(f.prepared, 2);
        QCoro::waitFor(f.share->stopScreenShare());
        QCOMPARE(f.ended, 2);
        QCOMPARE(f.sent.last(), net::Msg::screenShareStopped());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstScreenShare)
#include "tst_screen_share.moc"
