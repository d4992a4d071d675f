#include <QTest>

#include "exec/cmd_quoting.h"
#include "exec/powershell.h"
#include "support/test_registry.h"

using namespace corvanta::exec;
using namespace Qt::StringLiterals;

// How outside text is written so that cmd.exe and PowerShell take it as data.
class TestCommandText : public QObject {
    Q_OBJECT

private slots:
    void cmdLiteral_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("word");

        const auto word = [](const QString& text) { return std::optional<QString>(text); };
        QTest::newRow("plain") << u"notepad"_s << word(u"^\"notepad^\""_s);
        QTest::newRow("empty") << QString() << word(u"^\"^\""_s);
        QTest::newRow("blanks stay inside the word")
            << u"C:\\Program Files\\App.lnk"_s << word(u"^\"C^:\\Program Files\\App.lnk^\""_s);
        QTest::newRow("operators") << u"a&b|c<d>e"_s << word(u"^\"a^&b^|c^<d^>e^\""_s);
        QTest::newRow("caret") << u"x^y^^"_s << word(u"^\"x^^y^^^^^\""_s);
        QTest::newRow("variables do not expand") << u"%PATH%/%"_s << word(u"^\"^%PATH^%/^%^\""_s);
        QTest::newRow("parentheses and bang") << u"(a)!b!"_s << word(u"^\"^(a^)^!b^!^\""_s);
        QTest::newRow("url") << u"https://x.test/?a=1&b=%20"_s
                             << word(u"^\"https^://x.test/?a=1^&b=^%20^\""_s);
        // cmd expands %name:a=b% before it takes carets away: only a caret inside the name stops it.
        QTest::newRow("substitutions do not expand")
            << u"https://x.test/?q=%USERPROFILE:\\=/%"_s
            << word(u"^\"https^://x.test/?q=^%USERPROFILE^:\\=/^%^\""_s);
        QTest::newRow("substrings do not expand") << u"%PATH:~0,3%"_s << word(u"^\"^%PATH^:~0,3^%^\""_s);
        QTest::newRow("backslashes are literal") << u"C:\\dir\\"_s << word(u"^\"C^:\\dir\\^\""_s);
        QTest::newRow("unicode") << u"Caf\u00E9 \u2603"_s << word(u"^\"Caf\u00E9 \u2603^\""_s);
        QTest::newRow("double quote") << u"a\"b"_s << std::optional<QString>();
        QTest::newRow("line feed") << u"a\nb"_s << std::optional<QString>();
        QTest::newRow("carriage return") << u"a\rb"_s << std::optional<QString>();
        QTest::newRow("nul") << QString(u"a"_s + QChar(0)) << std::optional<QString>();
    }

    void cmdLiteral() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, word);
        QCOMPARE(corvanta::exec::cmdLiteral(text), word);
    }

    void startArguments() {
        QCOMPARE(
            corvanta::exec::startArguments(u"ms-clock:"_s),
            std::optional<QStringList>({u"/d"_s, u"/c"_s, u"start"_s, u"\"\""_s, u"^\"ms-clock^:^\""_s}));
        QCOMPARE(corvanta::exec::startArguments(u"\""_s), std::optional<QStringList>());
    }

    void singleQuoted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");

        QTest::newRow("plain") << u"C:\\Users\\Ann"_s << u"'C:\\Users\\Ann'"_s;
        QTest::newRow("apostrophe") << u"O'Neil"_s << u"'O''Neil'"_s;
        QTest::newRow("typographic quotes")
            << u"\u2018a\u2019\u201Ab\u201B"_s << u"'\u2018\u2018a\u2019\u2019\u201A\u201Ab\u201B\u201B'"_s;
        QTest::newRow("double quotes and dollars are plain inside") << u"\"$x`"_s << u"'\"$x`'"_s;
    }

    void singleQuoted() {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(powershell::singleQuoted(text), literal);
    }

    void decodedTextCarriesEveryCodeUnit() {
        const QString text = u"'); Remove-Item C:\\ #\u2019 \U0001F600"_s + QChar(0xD800);
        const QString expression = powershell::decodedText(text);
        const QString head =
            u"[System.Text.Encoding]::Unicode.GetString([System.Convert]::FromBase64String('"_s;
        const QString tail = u"'))"_s;
        QVERIFY(expression.startsWith(head));
        QVERIFY(expression.endsWith(tail));
        const QByteArray bytes = QByteArray::fromBase64(
            expression.mid(head.size(), expression.size() - head.size() - tail.size()).toLatin1());
        QCOMPARE(bytes.size(), text.size() * 2);
        QString decoded;
        for (qsizetype i = 0; i < bytes.size(); i += 2) {
            decoded += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
        }
        QCOMPARE(decoded, text);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestCommandText)
#include "tst_command_text.moc"
