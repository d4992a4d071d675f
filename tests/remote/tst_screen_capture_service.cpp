#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include "exec/windows_scripts.h"
#include "platform/common/qprocess_runner.h"
#include "platform/fake/fake_process_runner.h"
#include "remote/capture_scripts.h"
#include "remote/screen_capture_service.h"
#include "support/remote_stream_client.h"
#include "support/test_registry.h"

using namespace corvanta;
using remote::CaptureInfo;
using remote::ScreenCaptureException;
using remote::ScreenCaptureService;

namespace {

QStringList powerShell(const QString& script) {
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
            script};
}

platform::ProcessResult exited(int code, const QByteArray& out) {
    platform::ProcessResult result;
    result.exitCode = code;
    result.standardOutput = out;
    return result;
}

const QByteArray kTwoDisplays =
    "{\"id\":1,\"name\":\"\\\\\\\\.\\\\DISPLAY1\",\"width\":2560,\"height\":1440,\"x\":0,\"y\":0,\"isMain\":"
    "true}\r\n"
    "{\"id\":2,\"name\":\"\\\\\\\\.\\\\DISPLAY2\",\"width\":1280,\"height\":1024,\"x\":2560,\"y\":0,"
    "\"isMain\":false}\n";

// The service with the display query on a recording runner and the capture stand-in as its capture
// process; `captures` lists the display id of every capture process started.
struct CaptureFixture {
    platform::FakeProcessRunner displayQuery;
    QList<int> captures;
    QString captureProgram = QStringLiteral(CAPTURE_STAND_IN);
    QStringList captureArguments{QStringLiteral("--interval"), QStringLiteral("10")};
    // Extra arguments for the first starts, one list per start; later starts get none.
    QList<QStringList> extraArgumentsByStart;
    std::unique_ptr<ScreenCaptureService> service;

    explicit CaptureFixture(platform::ProcessRunner* runner = nullptr,
                            std::chrono::milliseconds displayQueryLimit = std::chrono::milliseconds(15000),
                            std::chrono::milliseconds restAfter = std::chrono::milliseconds(5000)) {
        displayQuery.respond = [](const auto&) { return exited(0, kTwoDisplays); };
        remote::ScreenCaptureOptions options;
        options.restAfter = restAfter;
        options.streamAddress = QHostAddress::LocalHost;
        options.displayQueryLimit = displayQueryLimit;
        options.restartDelays = {std::chrono::milliseconds(20), std::chrono::milliseconds(20)};
        options.captureCommand = [this](int displayId) {
            captures.append(displayId);
            return remote::ProcessCommand{
                captureProgram, captureArguments + extraArgumentsByStart.value(captures.size() - 1)};
        };
        service = std::make_unique<ScreenCaptureService>(
            runner ? *runner : displayQuery, [](const QHostAddress& peer) { return peer.isLoopback(); },
            options);
    }
    CaptureInfo start(std::optional<int> displayId) {
        return QCoro::waitFor(service->startCapture(displayId));
    }
    // The failure of a start; QCoro::waitFor itself would never return from a task that throws.
    std::optional<ScreenCaptureException> startFailure(std::optional<int> displayId) {
        return QCoro::waitFor(failureOf(service.get(), displayId));
    }
    static QCoro::Task<std::optional<ScreenCaptureException>> failureOf(ScreenCaptureService* service,
                                                                        std::optional<int> displayId) {
        try {
            co_await service->startCapture(displayId);
        } catch (const ScreenCaptureException& error) {
            co_return error;
        }
        co_return std::nullopt;
    }
    bool listening(quint16 port) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        return probe.waitForConnected(2000);
    }
};

// The real runner, with every program replaced by one that never answers.
class SleepingRunner : public platform::QProcessRunner {
public:
    QCoro::Task<platform::ProcessResult> run(
        const QString&, const QStringList&,
        std::chrono::milliseconds timeLimit = kDefaultTimeLimit) override {
        const QString program = QStringLiteral("sleep");
        const QStringList arguments{QStringLiteral("60")};
        co_return co_await QProcessRunner::run(program, arguments, timeLimit);
    }
};

}  // namespace

class TstScreenCaptureService : public QObject {
    Q_OBJECT

private slots:
    void displaysAreListedFromTheQuery_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("two displays") << 0 << kTwoDisplays << QList<int>{1, 2};
        QTest::newRow("blank lines and blanks") << 0 << ("\n  " + kTwoDisplays + "\n\n") << QList<int>{1, 2};
        QTest::newRow("one line that is not JSON") << 0 << QByteArray("Screen query failed") << QList<int>{};
        QTest::newRow("a bad line is skipped") << 0 << ("oops\n" + kTwoDisplays) << QList<int>{1, 2};
        QTest::newRow("nothing printed") << 0 << QByteArray(" \n") << QList<int>{1};
        QTest::newRow("query failed") << 1 << kTwoDisplays << QList<int>{1};
    }
    void displaysAreListedFromTheQuery() {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QList<int>, ids);
        CaptureFixture f;
        f.displayQuery.respond = [&](const auto&) { return exited(exitCode, output); };
        const QList<QJsonObject> displays = QCoro::waitFor(f.service->getDisplays());
        QList<int> got;
        for (const QJsonObject& display : displays) got.append(display.value(QStringLiteral("id")).toInt());
        QCOMPARE(got, ids);
        QCOMPARE(f.displayQuery.calls.size(), 1);
        QCOMPARE(f.displayQuery.calls[0].program, QStringLiteral("powershell"));
        QCOMPARE(f.displayQuery.calls[0].arguments, powerShell(remote::displayQueryScript()));
        if (exitCode != 0 || output.trimmed().isEmpty())
            QCOMPARE(displays, ScreenCaptureService::defaultDisplays());
    }

    void queryThatCannotStartGivesTheDefaultDisplay() {
        CaptureFixture f;
        f.displayQuery.respond = [](const auto&) {
            platform::ProcessResult result;
            result.startError = QStringLiteral("No such file or directory");
            return result;
        };
        QTest::ignoreMessage(QtWarningMsg, "Failed to get Windows displays: No such file or directory");
        const QList<QJsonObject> displays = QCoro::waitFor(f.service->getDisplays());
        QCOMPARE(displays.size(), 1);
        QCOMPARE(displays[0], (QJsonObject{{QStringLiteral("id"), 1},
                                           {QStringLiteral("name"), QStringLiteral("Display 1")},
                                           {QStringLiteral("width"), 1920},
                                           {QStringLiteral("height"), 1080},
                                           {QStringLiteral("x"), 0},
                                           {QStringLiteral("y"), 0},
                                           {QStringLiteral("isMain"), true}}));
    }

    void captureScriptNamesTheDisplay() {
        const QString dpiAwareness = corvanta::exec::scripts::perMonitorDpiAwareness();
        QVERIFY(remote::captureScript(2).startsWith(dpiAwareness));
        const QString script = remote::captureScript(2).mid(dpiAwareness.size());
        QVERIFY(script.startsWith(
            QStringLiteral("          $stdout = [System.Console]::OpenStandardOutput()\n")));
        QVERIFY(script.contains(QStringLiteral("\n          $displayIndex = 2\n")));
        QVERIFY(script.contains(QStringLiteral("$stdout.Write($lenBytes, 0, 4)")));
        QVERIFY(script.endsWith(
            QStringLiteral("              Start-Sleep -Milliseconds 66\n          }\n          ")));
    }

    void startServesTheSplitFramesOfTheChosenDisplay_data() {
        QTest::addColumn<std::optional<int>>("displayId");
        QTest::addColumn<int>("capturedId");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("second display") << std::optional<int>(2) << 2 << 1280 << 1024;
        QTest::newRow("unknown display") << std::optional<int>(7) << 7 << 1920 << 1080;
        QTest::newRow("none counts as 0") << std::optional<int>() << 0 << 1920 << 1080;
    }
    void startServesTheSplitFramesOfTheChosenDisplay() {
        QFETCH(std::optional<int>, displayId);
        QFETCH(int, capturedId);
        QFETCH(int, width);
        QFETCH(int, height);
        CaptureFixture f;
        f.captureArguments << QStringLiteral("--size") << QStringLiteral("70000");
        const CaptureInfo info = f.start(displayId);
        QVERIFY(f.service->isCapturing());
        QCOMPARE(f.captures, QList<int>{capturedId});
        QCOMPARE(info.width, width);
        QCOMPARE(info.height, height);
        QVERIFY(info.port != 0 && info.port != 53118);

        StreamClient viewer;
        QVERIFY(viewer.request(quint16(info.port)));
        QVERIFY(viewer.waitForFrames(3));
        // Whole frames of the stand-in despite the odd chunk sizes it writes in, in the order written
        // (a viewer that falls behind may skip some, never reorder them).
        int previous = -1;
        for (const QByteArray& frame : viewer.frames()) {
            QCOMPARE(frame.size(), 70000);
            const QRegularExpressionMatch number =
                QRegularExpression(QStringLiteral("^\\xff\\xd8frame (\\d+)"))
                    .match(QString::fromLatin1(frame.left(20)));
            QVERIFY(number.hasMatch());
            QVERIFY(number.captured(1).toInt() > previous);
            previous = number.captured(1).toInt();
        }
    }

    void startWhileCapturingReturnsTheRunningCapture() {
        CaptureFixture f;
        const CaptureInfo first = f.start(1);
        const CaptureInfo again = f.start(2);
        QCOMPARE(again, first);
        QCOMPARE(f.captures, QList<int>{1});
    }

    // Two starts at once leave one capture process and one server behind.
    void concurrentStartsShareOneCapture() {
        CaptureFixture f;
        auto firstTask = f.service->startCapture(1);
        auto secondTask = f.service->startCapture(1);
        const CaptureInfo first = QCoro::waitFor(std::move(firstTask));
        const CaptureInfo second = QCoro::waitFor(std::move(secondTask));
        QCOMPARE(second, first);
        QCOMPARE(f.captures, QList<int>{1});
    }

    void stopClosesTheStreamAndAStopDuringAStartWaitsForIt() {
        CaptureFixture f;
        auto startTask = f.service->startCapture(1);
        auto stopTask = f.service->stopCapture();  // arrives while the start is under way
        const CaptureInfo info = QCoro::waitFor(std::move(startTask));
        QCoro::waitFor(std::move(stopTask));
        QVERIFY(!f.service->isCapturing());
        QVERIFY(!f.listening(quint16(info.port)));

        const CaptureInfo restarted = f.start(1);
        StreamClient viewer;
        QVERIFY(viewer.request(quint16(restarted.port)));
        QVERIFY(viewer.waitForFrames(1));
        QCoro::waitFor(f.service->stopCapture());
        QVERIFY(viewer.waitForClose());
        QCOMPARE(f.service->info().port, restarted.port);  // the port keeps its last value
        QCOMPARE(f.captures.size(), 2);
    }

    // Nobody watching costs no capture: the process stops a while after the last viewer of the stream
    // port or of the secure link left (or after a start nobody watches), and starts again for the next
    // one; the share stays up meanwhile.
    void aShareNobodyWatchesRests() {
        CaptureFixture f(nullptr, std::chrono::milliseconds(15000), std::chrono::milliseconds(100));
        QSignalSpy counts(f.service.get(), &ScreenCaptureService::viewerCountChanged);
        const CaptureInfo info = f.start(1);
        QVERIFY(QTest::qWaitFor([&] { return f.service->isResting(); }));
        QVERIFY(f.service->isCapturing());
        QVERIFY(f.listening(quint16(info.port)));

        {
            StreamClient viewer;
            QVERIFY(viewer.request(quint16(info.port)));
            QVERIFY(viewer.waitForFrames(2));
            QVERIFY(!f.service->isResting());
            QCOMPARE(f.captures, (QList<int>{1, 1}));
        }
        QVERIFY(QTest::qWaitFor([&] { return f.service->isResting(); }));

        f.service->setLinkViewers(1);
        QVERIFY(!f.service->isResting());
        QCOMPARE(f.captures, (QList<int>{1, 1, 1}));
        f.service->setLinkViewers(0);
        QVERIFY(QTest::qWaitFor([&] { return f.service->isResting(); }));
        QCOMPARE(f.captures.size(), 3);

        QCoro::waitFor(f.service->stopCapture());
        QVERIFY(!f.service->isResting());
        QList<int> reported;
        for (const QList<QVariant>& signal : std::as_const(counts)) reported << signal.first().toInt();
        QCOMPARE(reported, (QList<int>{1, 0, 1, 0}));
    }

    // A capture process that ends, or writes something that is not frames, is logged with what it
    // said on its error output and restarted on the same port: the viewer stays and frames resume.
    void captureProcessThatFailsIsRestartedForTheSameViewers_data() {
        QTest::addColumn<QStringList>("failingArguments");
        QTest::addColumn<QString>("logged");
        QTest::newRow("exits") << QStringList{QStringLiteral("--count"),
                                              QStringLiteral("3"),
                                              QStringLiteral("--stderr"),
                                              QStringLiteral("CopyFromScreen: The handle is invalid"),
                                              QStringLiteral("--exit"),
                                              QStringLiteral("7")}
                               << QStringLiteral(
                                      "^Screen capture restarts in 20 ms: the capture process ended with "
                                      "exit code 7; last error output: CopyFromScreen: The handle is "
                                      "invalid$");
        QTest::newRow("prints a line before its frames")
            << QStringList{QStringLiteral("--junk"), QStringLiteral("WARNING: slow display\r\n")}
            << QStringLiteral(
                   "^Screen capture restarts in 20 ms: the capture output is not frames \\(a frame "
                   "length of \\d+ bytes is over the limit of \\d+\\)$");
    }
    void captureProcessThatFailsIsRestartedForTheSameViewers() {
        QFETCH(QStringList, failingArguments);
        QFETCH(QString, logged);
        CaptureFixture f;
        f.extraArgumentsByStart = {failingArguments};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        const CaptureInfo info = f.start(1);
        StreamClient viewer;
        QVERIFY(viewer.request(quint16(info.port)));
        QVERIFY(QTest::qWaitFor([&] { return f.captures.size() == 2; }, 10000));
        QVERIFY(viewer.waitForFrames(2));
        QVERIFY(f.service->isCapturing());
        QCOMPARE(f.service->info(), info);
        QCOMPARE(f.service->streamServer()->viewerCount(), 1);
    }

    // Restarts that never get a frame out end in captureLost, with the capture stopped.
    void captureThatKeepsFailingIsGivenUp() {
        CaptureFixture f;
        f.captureArguments = {QStringLiteral("--count"), QStringLiteral("0"), QStringLiteral("--exit"),
                              QStringLiteral("1")};
        QSignalSpy lost(f.service.get(), &ScreenCaptureService::captureLost);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Screen capture restarts in 20 ms")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Screen capture restarts in 20 ms")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^Screen capture stopped: the capture process ended "
                                               "with exit code 1; last error output: nothing")));
        const CaptureInfo info = f.start(1);
        QVERIFY(lost.wait(10000));
        QCOMPARE(f.captures.size(), 3);  // the start and two restarts
        QVERIFY(!f.service->isCapturing());
        QVERIFY(!f.listening(quint16(info.port)));
        QTest::qWait(100);
        QCOMPARE(f.captures.size(), 3);
    }

    // A display query that hangs is killed at its limit; the start goes on with the default size,
    // and a stop after it is not held up.
    void hangingDisplayQueryIsCutShort() {
        SleepingRunner runner;
        CaptureFixture f(&runner, std::chrono::milliseconds(300));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Process ran past its 300 ms limit")));
        QTest::ignoreMessage(QtWarningMsg,
                             "Failed to get Windows displays: the query did not answer within 300 ms");
        const CaptureInfo info = f.start(2);
        QCOMPARE(info.width, 1920);
        QCOMPARE(info.height, 1080);
        QVERIFY(f.service->isCapturing());
        QCoro::waitFor(f.service->stopCapture());
        QVERIFY(!f.service->isCapturing());
    }

    void failedStartIsUndoneAndRaised() {
        CaptureFixture f;
        f.captureProgram = QStringLiteral("/nonexistent/capture-program");
        const std::optional<ScreenCaptureException> error = f.startFailure(1);
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("START_FAILED"));
        QVERIFY(error->text().startsWith(QStringLiteral("ScreenCaptureException(START_FAILED): ")));
        QVERIFY(!error->message().isEmpty());
        QVERIFY(!f.service->isCapturing());
        QVERIFY(!f.service->streamServer());

        f.captureProgram = QStringLiteral(CAPTURE_STAND_IN);  // the next start works again
        QVERIFY(f.start(1).port > 0);
        QVERIFY(f.service->isCapturing());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstScreenCaptureService)
#include "tst_screen_capture_service.moc"
