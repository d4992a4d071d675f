#include <QCoro/QCoroTask>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "exec/windows_scripts.h"
#include "input_fixture.h"
#include "remote/input_process.h"
#include "support/test_registry.h"

using namespace corvanta::remote;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 30000;  // generous: the machines running the tests are shared and slow

enum class Call { move, click, scroll, text };

}  // namespace

Q_DECLARE_METATYPE(Call)

class TestInputProcess : public QObject {
    Q_OBJECT

private slots:
    void lineFormats_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");

        QTest::newRow("click with the message's defaults")
            << Call::click << 0.5 << 0.5 << 0 << QString() << u"click 0.5 0.5 0"_s;
        QTest::newRow("right click") << Call::click << 0.25 << 0.75 << 1 << QString()
                                     << u"click 0.25 0.75 1"_s;
        QTest::newRow("whole numbers keep .0")
            << Call::move << 1.0 << 0.0 << 0 << QString() << u"move 1.0 0.0"_s;
        QTest::newRow("shortest text that reads back the same")
            << Call::move << 0.1 + 0.2 << 1.0 / 3 << 0 << QString()
            << u"move 0.30000000000000004 0.3333333333333333"_s;
        QTest::newRow("negative and tiny")
            << Call::move << -0.125 << 1e-9 << 0 << QString() << u"move -0.125 1e-09"_s;
        QTest::newRow("scroll: three notches per unit, against dy")
            << Call::scroll << 0.0 << 1.0 << 0 << QString() << u"scroll 0 -3"_s;
        QTest::newRow("scroll truncates toward zero")
            << Call::scroll << 0.5 << -1.5 << 0 << QString() << u"scroll -1 4"_s;
        QTest::newRow("scroll never writes -0")
            << Call::scroll << 0.2 << -0.1 << 0 << QString() << u"scroll 0 0"_s;
        QTest::newRow("text") << Call::text << 0.0 << 0.0 << 0 << u"hello"_s << u"text aGVsbG8="_s;
        QTest::newRow("a line feed in the text stays inside one line")
            << Call::text << 0.0 << 0.0 << 0 << u"a\nb"_s << u"text YQpi"_s;
        QTest::newRow("non-ASCII text as UTF-8")
            << Call::text << 0.0 << 0.0 << 0 << u"héllo wörld"_s << u"text aMOpbGxvIHfDtnJsZA=="_s;
        QTest::newRow("emoji outside the basic plane")
            << Call::text << 0.0 << 0.0 << 0 << u"👍 ok"_s << u"text 8J+RjSBvaw=="_s;
    }

    void lineFormats() {
        QFETCH(Call, call);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, button);
        QFETCH(QString, text);
        QFETCH(QString, line);

        InputFixture fixture;
        InputProcess process(fixture.command());
        switch (call) {
            case Call::move:
                QCoro::waitFor(process.injectMove(a, b));
                break;
            case Call::click:
                QCoro::waitFor(process.injectClick(button, a, b));
                break;
            case Call::scroll:
                QCoro::waitFor(process.injectScroll(a, b));
                break;
            case Call::text:
                QCoro::waitFor(process.injectText(text));
                break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(fixture.lines(), QStringList{line}, kWaitMs);
    }

    // PowerShell runs the script, which reads the lines written above until its input ends.
    void defaultCommandRunsTheInputScript() {
        const ProcessCommand command = defaultInputCommand();
        QCOMPARE(command.program, u"powershell"_s);
        QCOMPARE(command.arguments.size(), 4);
        QCOMPARE(command.arguments.mid(0, 3),
                 (QStringList{u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s}));
        const QString dpiAwareness = corvanta::exec::scripts::perMonitorDpiAwareness();
        QVERIFY(command.arguments[3].startsWith(dpiAwareness));
        const QString script = command.arguments[3].mid(dpiAwareness.size());
        QVERIFY(script.startsWith(u"    Add-Type -TypeDefinition '\n    using System;\n"_s));
        QVERIFY(script.contains(u"\n    while ($line = [System.Console]::ReadLine()) {\n"_s));
        for (const QString& command : {u"move"_s, u"click"_s, u"scroll"_s, u"text"_s})
            QVERIFY(script.contains(u"($line -like \""_s + command + u" *\")"_s));
        QVERIFY(script.endsWith(u"\n        }\n    }\n    "_s));
    }

    // Messages that arrive while the process is still starting share that one start, and their
    // lines arrive in the order the messages did.
    void messagesDuringTheStartShareOneProcess() {
        InputFixture fixture;
        InputProcess process(fixture.command());
        auto first = process.injectClick(0, 0.5, 0.5);
        auto second = process.injectText(u"hi"_s);
        auto third = process.injectMove(0.25, 0.75);
        QVERIFY(!process.isRunning());
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QCoro::waitFor(third);
        // After the start, a message goes straight through, behind those that waited.
        QCoro::waitFor(process.injectScroll(0, 1));

        const QStringList expected{u"click 0.5 0.5 0"_s, u"text aGk="_s, u"move 0.25 0.75"_s,
                                   u"scroll 0 -3"_s};
        QTRY_COMPARE_WITH_TIMEOUT(fixture.lines(), expected, kWaitMs);
        QCOMPARE(fixture.starts(), 1);
        QCOMPARE(process.findChildren<QProcess*>().size(), 1);
    }

    // A message arriving just as the start completes, before the waiting callers resume, still
    // goes behind the lines that waited.
    void messageAtTheStartGoesBehindTheWaitingOnes() {
        InputFixture fixture;
        InputProcess process(fixture.command());
        connect(
            &process, &InputProcess::startFinished, this, [&process](bool) { process.injectMove(1, 1); },
            Qt::SingleShotConnection);
        auto first = process.injectText(u"a"_s);
        auto second = process.injectText(u"b"_s);
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QTRY_COMPARE_WITH_TIMEOUT(fixture.lines(),
                                  (QStringList{u"text YQ=="_s, u"text Yg=="_s, u"move 1.0 1.0"_s}), kWaitMs);
    }

    void ensureRunningStartsOnlyOnce() {
        InputFixture fixture;
        InputProcess process(fixture.command());
        auto first = process.ensureRunning();
        auto second = process.ensureRunning();
        QVERIFY(QCoro::waitFor(first));
        QVERIFY(QCoro::waitFor(second));
        QVERIFY(QCoro::waitFor(process.ensureRunning()));
        QVERIFY(process.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.starts(), 1, kWaitMs);
    }

    void nextMessageAfterAnExitStartsANewProcess() {
        InputFixture fixture;
        InputProcess process(fixture.command({u"--exit-after"_s, u"1"_s}));
        QSignalSpy exited(&process, &InputProcess::exited);

        QCoro::waitFor(process.injectText(u"a"_s));
        QTRY_COMPARE_WITH_TIMEOUT(exited.size(), 1, kWaitMs);
        QVERIFY(!process.isRunning());

        QCoro::waitFor(process.injectText(u"b"_s));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.lines(), (QStringList{u"text YQ=="_s, u"text Yg=="_s}), kWaitMs);
        QCOMPARE(fixture.starts(), 2);
    }

    // A failed start is logged and drops the messages that waited for it; the next message tries
    // again.
    void failedStartIsLoggedAndDropsTheMessage() {
        InputFixture fixture;
        InputProcess process({fixture.dir.filePath(u"no-such-program"_s), {}});
        const QRegularExpression failure(u"^Failed to start Windows input process: .+"_s);

        QTest::ignoreMessage(QtWarningMsg, failure);
        auto first = process.injectClick(0, 0.5, 0.5);
        auto second = process.injectText(u"x"_s);
        QCoro::waitFor(first);
        QCoro::waitFor(second);
        QVERIFY(!process.isRunning());

        QTest::ignoreMessage(QtWarningMsg, failure);
        QVERIFY(!QCoro::waitFor(process.ensureRunning()));
        QVERIFY(!process.isRunning());
    }

    // Writing to a process whose input is no longer connected fails and is logged, for every
    // message that tries, and nothing breaks.
    void inputNoLongerConnectedIsLogged() {
        InputFixture fixture;
        InputProcess process(fixture.command({u"--close-input"_s}));
        QVERIFY(QCoro::waitFor(process.ensureRunning()));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.lines(), QStringList{u"input closed"_s}, kWaitMs);

        const QString failure = u"Failed to write to Windows input process: stdio is not connected"_s;
        WarningLog log;
        QTest::ignoreMessage(QtWarningMsg, failure.toUtf8().constData());
        QCoro::waitFor(process.injectText(u"lost"_s));
        QTRY_COMPARE_WITH_TIMEOUT(log.count(failure), 1, kWaitMs);

        QTest::ignoreMessage(QtWarningMsg, failure.toUtf8().constData());
        QCoro::waitFor(process.injectMove(0.5, 0.5));
        QCOMPARE(log.count(failure), 2);
        QVERIFY(process.isRunning());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestInputProcess)
#include "tst_input_process.moc"
