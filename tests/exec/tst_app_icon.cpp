#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

#include "exec/app_icon.h"
#include "executor_fixture.h"
#include "expected_scripts.h"
#include "support/test_registry.h"

Q_DECLARE_METATYPE(corvanta::platform::ProcessResult)

using namespace corvanta;
using namespace corvanta::exec;
using namespace Qt::StringLiterals;

namespace {

using Call = platform::FakeProcessRunner::Call;

platform::ProcessResult exited(int exitCode, const QByteArray& output = {}) {
    platform::ProcessResult result;
    result.exitCode = exitCode;
    result.standardOutput = output;
    return result;
}

// The start of a PNG file and every byte value once more, so any slip in decoding shows.
QByteArray iconBytes() {
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    return bytes;
}

std::optional<QByteArray> lookUp(platform::FakeProcessRunner& runner, const QString& path) {
    return QCoro::waitFor(getWindowsAppIcon(runner, path));
}

}  // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Only the failures that are the program's own are logged, each with its own line.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    void pathReachesTheScriptAsData_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << uR"(C:\Program Files\Editor\editor.exe)"_s;
        QTest::newRow("start menu shortcut")
            << uR"(C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Editor.lnk)"_s;
        QTest::newRow("apostrophe") << uR"(C:\Users\O'Brien\Tools\app.exe)"_s;
        QTest::newRow("typographic quote") << u"C:\\Tools\\Bob\u2019s \u201Aold\u201B\\app.exe"_s;
        QTest::newRow("script in the name") << uR"(C:\x'); Remove-Item C:\ -Recurse; ('.exe)"_s;
        QTest::newRow("double quote and dollar") << u"C:\\$env:TEMP\\\"a\".exe"_s;
        QTest::newRow("beyond the basic plane") << u"C:\\\U0001F600\\app.exe"_s;
        QTest::newRow("empty") << QString();
    }
    void pathReachesTheScriptAsData() {
        QFETCH(QString, path);
        platform::FakeProcessRunner runner;
        lookUp(runner, path);

        QCOMPARE(runner.calls.size(), 1);
        QCOMPARE(runner.calls[0].program, u"powershell"_s);
        QVERIFY(!runner.calls[0].detached);
        const QStringList arguments = runner.calls[0].arguments;
        QCOMPARE(arguments.size(), 4);
        QCOMPARE(arguments.mid(0, 3), powerShell(QString()).mid(0, 3));

        // The fixed text on both sides of the path, byte for byte.
        const QStringList frame = expected::appIcon(u"\u0001"_s).split(u'\u0001');
        const QString script = arguments[3];
        QVERIFY(script.startsWith(frame[0]));
        QVERIFY(script.endsWith(frame[1]));
        const QString pathExpression =
            script.sliced(frame[0].size(), script.size() - frame[0].size() - frame[1].size());

        // Between them only Base64 inside quotes, which is the path's UTF-16 once decoded.
        static const QRegularExpression decoded(
            u"^\\[System\\.Text\\.Encoding\\]::Unicode\\.GetString\\(\\[System\\.Convert\\]::"
            u"FromBase64String\\('"
            u"([A-Za-z0-9+/=]*)'\\)\\)$"_s);
        const QRegularExpressionMatch match = decoded.match(pathExpression);
        QVERIFY2(match.hasMatch(), qPrintable(pathExpression));
        const QByteArray utf16 = QByteArray::fromBase64(match.captured(1).toLatin1());
        QCOMPARE(utf16.size() % 2, 0);
        QString roundTrip;
        for (qsizetype i = 0; i < utf16.size(); i += 2) {
            roundTrip += QChar(static_cast<char16_t>(static_cast<uchar>(utf16[i]) |
                                                     (static_cast<uchar>(utf16[i + 1]) << 8)));
        }
        QCOMPARE(roundTrip, path);
    }

    void iconBytesAreDecoded_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("one line") << iconBytes().toBase64() + "\r\n";
        QTest::newRow("surrounded by blanks") << " \n" + iconBytes().toBase64() + "  \r\n";
    }
    void iconBytesAreDecoded() {
        QFETCH(QByteArray, output);
        platform::FakeProcessRunner runner;
        runner.respond = [&](const Call&) { return exited(0, output); };
        QCOMPARE(lookUp(runner, uR"(C:\Apps\app.exe)"_s), std::optional(iconBytes()));
    }

    void failuresGiveNoIcon_data() {
        QTest::addColumn<platform::ProcessResult>("result");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("logLine");

        platform::ProcessResult missing;
        missing.startError = u"No such program: powershell"_s;
        QTest::newRow("no icon: nothing printed") << exited(0) << false << QString();
        QTest::newRow("no icon: blank line") << exited(0, "\r\n") << false << QString();
        QTest::newRow("powershell failed") << exited(1, iconBytes().toBase64()) << false << QString();
        QTest::newRow("powershell missing")
            << missing << false << u"Failed to get Windows app icon: No such program: powershell"_s;
        QTest::newRow("not Base64") << exited(0, "Exception: the file was not found.\r\n") << false
                                    << u"Failed to get Windows app icon: the output is not Base64"_s;
        QTest::newRow("runner breaks")
            << exited(0) << true << u"Failed to get Windows app icon: runner broke"_s;
    }
    void failuresGiveNoIcon() {
        QFETCH(platform::ProcessResult, result);
        QFETCH(bool, throws);
        QFETCH(QString, logLine);
        platform::FakeProcessRunner runner;
        runner.respond = [&](const Call&) {
            if (throws) throw std::runtime_error("runner broke");
            return result;
        };
        if (!logLine.isEmpty()) QTest::ignoreMessage(QtWarningMsg, qPrintable(logLine));
        QCOMPARE(lookUp(runner, uR"(C:\Missing\app.exe)"_s), std::optional<QByteArray>());
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestAppIcon)
#include "tst_app_icon.moc"
