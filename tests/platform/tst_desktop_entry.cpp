// Desktop entries: reading them, splitting Exec into the exact argument list, and listing them.
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/desktop_entry.h"
#include "support/test_registry.h"

using namespace corvanta::platform;

namespace {

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList categoryList(const char* semicolonSeparated) {
    return QString::fromLatin1(semicolonSeparated).split(u';', Qt::SkipEmptyParts);
}

}  // namespace

class TstDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void execBecomesTheExactArguments_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("arguments");
        const auto row = [](const char* name, const char* exec,
                            std::initializer_list<const char*> arguments) {
            QStringList list;
            for (const char* argument : arguments) list << QString::fromUtf8(argument);
            QTest::newRow(name) << QString::fromUtf8(exec) << list;
        };
        row("plain", "gimp-2.10", {"gimp-2.10"});
        row("file codes dropped", "evince %U --fullscreen %f", {"evince", "--fullscreen"});
        row("quoted path with spaces", "\"/opt/My Apps/run it\" --name \"two words\"",
            {"/opt/My Apps/run it", "--name", "two words"});
        row("escapes inside quotes", "prog \"a \\\"b\\\" \\$HOME \\\\ \\`x\\`\"",
            {"prog", "a \"b\" $HOME \\ `x`"});
        row("codes inside quotes stay", "prog \"%U\" 100%%", {"prog", "%U", "100%"});
        row("name, icon and file filled in", "prog --title=%c %i %k",
            {"prog", "--title=Editor Pro", "--icon", "editor", "/apps/editor.desktop"});
        row("shell characters are just text", "prog ;rm -rf ~ $(x) |y",
            {"prog", ";rm", "-rf", "~", "$(x)", "|y"});
        row("blanks collapse", "  prog   a  ", {"prog", "a"});
        row("code inside a word", "prog --file=%f", {"prog", "--file="});
    }
    void execBecomesTheExactArguments() {
        QFETCH(QString, exec);
        QFETCH(QStringList, arguments);
        DesktopEntry entry;
        entry.name = QStringLiteral("Editor Pro");
        entry.icon = QStringLiteral("editor");
        entry.path = QStringLiteral("/apps/editor.desktop");
        entry.exec = exec;
        QCOMPARE(execArguments(entry), std::optional<QStringList>(arguments));
    }

    void malformedExecRunsNothing_data() {
        QTest::addColumn<QString>("exec");
        QTest::newRow("open quote") << QStringLiteral("prog \"unfinished");
        QTest::newRow("stray escape") << QStringLiteral("prog \"\\n\"");
        QTest::newRow("nothing to run") << QStringLiteral("%U %f");
        QTest::newRow("empty") << QString();
    }
    void malformedExecRunsNothing() {
        QFETCH(QString, exec);
        DesktopEntry entry;
        entry.exec = exec;
        QCOMPARE(execArguments(entry), std::nullopt);
    }

    void readsTheEntryGroupWithItsEscapes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("e.desktop"));
        write(path,
              "# comment\n[Desktop Entry]\nType=Application\nName=Two\\sWords\nIcon=/icons/a.png\n"
              "Exec=\"/opt/a b/run\" %F\nNoDisplay=false\nTerminal=true\n[Desktop Action New]\nName=Other\n"
              "Exec=other\nTerminal=false\n");
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        QVERIFY(entry);
        QVERIFY(entry->terminal);
        QCOMPARE(entry->name, QStringLiteral("Two Words"));
        QCOMPARE(entry->icon, QStringLiteral("/icons/a.png"));
        QCOMPARE(execArguments(*entry),
                 std::optional<QStringList>(QStringList{QStringLiteral("/opt/a b/run")}));
        QVERIFY(entry->listed());
        write(path, "Name=No group\n");
        QCOMPARE(readDesktopEntry(path), std::nullopt);
    }

    // The entry's own Categories say whether it is a system tool; only the [Desktop Entry] group
    // counts, and a category is matched whole.
    void categoriesMarkSystemTools_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<bool>("systemTool");
        QTest::newRow("terminal") << QByteArray("Categories=GNOME;GTK;System;TerminalEmulator;\n")
                                  << categoryList("GNOME;GTK;System;TerminalEmulator") << true;
        QTest::newRow("settings panel") << QByteArray("Categories=GTK;Settings;DesktopSettings;\n")
                                        << categoryList("GTK;Settings;DesktopSettings") << true;
        QTest::newRow("browser") << QByteArray("Categories=Network;WebBrowser;\n")
                                 << categoryList("Network;WebBrowser") << false;
        QTest::newRow("utility is no system tool") << QByteArray("Categories=Utility;TextEditor;\n")
                                                   << categoryList("Utility;TextEditor") << false;
        QTest::newRow("no categories") << QByteArray() << QStringList{} << false;
        QTest::newRow("blanks and empty parts") << QByteArray("Categories= Office ;;System ;\n")
                                                << categoryList("Office;System") << true;
        QTest::newRow("part of a word") << QByteArray("Categories=X-SystemMonitorish;Game;\n")
                                        << categoryList("X-SystemMonitorish;Game") << false;
        QTest::newRow("lower case") << QByteArray("Categories=system;\n") << categoryList("system") << false;
        QTest::newRow("in an action group") << QByteArray("[Desktop Action admin]\nCategories=System;\n")
                                            << QStringList{} << false;
    }
    void categoriesMarkSystemTools() {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, categories);
        QFETCH(bool, systemTool);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app.desktop"));
        write(path, "[Desktop Entry]\nType=Application\nName=App\nExec=app\n" + lines);
        const std::optional<DesktopEntry> entry = readDesktopEntry(path);
        QVERIFY(entry);
        QCOMPARE(entry->categories, categories);
        QCOMPARE(entry->systemTool(), systemTool);
    }

    void listsVisibleEntriesAndTheUsersWin() {
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("user"));
        const QString system = dir.filePath(QStringLiteral("system"));
        const QByteArray app = "[Desktop Entry]\nType=Application\nExec=prog\nName=";
        write(system + QStringLiteral("/zed.desktop"), app + "zed\n");
        write(system + QStringLiteral("/kde/Alpha.desktop"), app + "Alpha\n");
        write(system + QStringLiteral("/hidden-by-user.desktop"), app + "Shown by system\n");
        write(user + QStringLiteral("/hidden-by-user.desktop"), app + "Gone\nHidden=true\n");
        write(system + QStringLiteral("/helper.desktop"), app + "Helper\nNoDisplay=true\n");
        write(system + QStringLiteral("/link.desktop"), "[Desktop Entry]\nType=Link\nName=Link\nURL=x\n");
        write(system + QStringLiteral("/missing.desktop"), app + "Missing\nTryExec=/no/such/program\n");
        write(user + QStringLiteral("/zed.desktop"), app + "Zed (mine)\n");

        QStringList names;
        for (const DesktopEntry& entry : scanApplications({user, system})) names << entry.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed (mine)")}));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstDesktopEntry)
#include "tst_desktop_entry.moc"
