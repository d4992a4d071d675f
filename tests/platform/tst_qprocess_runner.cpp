#include <QDir>
#include <QTest>

#include "platform/common/qprocess_runner.h"
#include "support/test_registry.h"

using namespace corvanta::platform;
using namespace Qt::StringLiterals;

namespace {

int openDescriptors() {
    return int(QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

ProcessResult runToEnd(ProcessRunner& runner, const QString& program, const QStringList& arguments,
                       std::chrono::milliseconds timeLimit = ProcessRunner::kDefaultTimeLimit) {
    return QCoro::waitFor(runner.run(program, arguments, timeLimit));
}

}  // namespace

class TestQProcessRunner : public QObject {
    Q_OBJECT

private slots:
    void argumentsReachTheProgramUntouched() {
        QProcessRunner runner;
        const ProcessResult result =
            runToEnd(runner, u"printf"_s, {u"%s|%s"_s, u"a b; rm -rf /"_s, u"$HOME"_s});
        QVERIFY(result.succeeded());
        QCOMPARE(result.standardOutput, QByteArray("a b; rm -rf /|$HOME"));
    }

    void exitCodeAndMissingProgram() {
        QProcessRunner runner;
        const ProcessResult failed = runToEnd(runner, u"false"_s, {});
        QVERIFY(failed.started());
        QCOMPARE(failed.exitCode, 1);
        const ProcessResult missing = runToEnd(runner, u"powershell-not-here"_s, {u"-NoProfile"_s});
        QVERIFY(!missing.started());
        QVERIFY(!missing.succeeded());
    }

    // A process that hangs is killed at its limit instead of holding its caller for ever; its output
    // so far still comes back.
    void hangingProcessIsKilledAtItsLimit() {
        QProcessRunner runner;
        QTest::ignoreMessage(QtWarningMsg, "Process ran past its 300 ms limit and was killed: sh");
        const ProcessResult result = runToEnd(runner, u"sh"_s, {u"-c"_s, u"echo started; exec sleep 60"_s},
                                              std::chrono::milliseconds(300));
        QVERIFY(result.started());
        QVERIFY(result.timedOut);
        QVERIFY(!result.succeeded());
        QCOMPARE(result.exitCode, -1);
        QCOMPARE(result.standardOutput, QByteArray("started\n"));

        const ProcessResult quick = runToEnd(runner, u"true"_s, {}, std::chrono::milliseconds(10000));
        QVERIFY(quick.succeeded());
        QVERIFY(!quick.timedOut);
    }

    // Each failed start used to leave a descriptor open; a companion that keeps trying a missing
    // program would run out of them.
    void failedStartsLeaveNoDescriptorOpen() {
        QProcessRunner runner;
        runToEnd(runner, u"powershell-not-here"_s, {});  // whatever the first start sets up once
        const int before = openDescriptors();
        for (int i = 0; i < 100; ++i) QVERIFY(!runToEnd(runner, u"powershell-not-here"_s, {}).started());
        QCOMPARE(openDescriptors(), before);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestQProcessRunner)
#include "tst_qprocess_runner.moc"
