#include <QTest>

#include "platform/common/qprocess_runner.h"

using namespace corvanta::platform;
using namespace Qt::StringLiterals;

namespace {

ProcessResult runToEnd(ProcessRunner& runner, const QString& program, const QStringList& arguments) {
    return QCoro::waitFor(runner.run(program, arguments));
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
};

QTEST_GUILESS_MAIN(TestQProcessRunner)
#include "tst_qprocess_runner.moc"
