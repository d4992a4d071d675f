#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/linux/mime_apps_list.h"
#include "platform/linux/xdg_scheme_handler.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::XdgSchemeHandler;
namespace mimeapps = corvanta::platform::mimeapps;

namespace {

const QString kScheme = u"x-scheme-handler/corvanta"_s;
const QString kOurs = u"corvanta-phone-links.desktop"_s;

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A home with every XDG folder of its own, so nothing of the machine's is read.
struct XdgHome {
    QTemporaryDir dir;
    XdgHome() {
        qputenv("XDG_CONFIG_HOME", path(u"config"_s).toUtf8());
        qputenv("XDG_CONFIG_DIRS", path(u"etc/xdg"_s).toUtf8());
        qputenv("XDG_DATA_HOME", path(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", (path(u"local/share"_s) + u':' + path(u"share"_s)).toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    }
    ~XdgHome() {
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"})
            qunsetenv(name);
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // The default the desktop would use: from the first file that names one.
    std::optional<QString> chosenOpener() const {
        for (const QString& file : mimeapps::lookupOrder()) {
            if (auto chosen = mimeapps::defaultApplication(fileText(file), kScheme)) return chosen;
        }
        return std::nullopt;
    }
};

}  // namespace

class TestXdgSchemeHandler : public QObject {
    Q_OBJECT

private slots:
    // The default locations follow XDG_DATA_HOME and XDG_CONFIG_HOME.
    void registersUnderTheUsersDataFolder() {
        XdgHome home;
        XdgSchemeHandler handler;
        QCOMPARE(handler.registerHandler(u"/opt/My Apps/corvanta-phone"_s), std::nullopt);

        const QString entry = home.path(u"data/applications/corvanta-phone-links.desktop"_s);
        QCOMPARE(handler.entryPath(), entry);
        QCOMPARE(fileText(entry),
                 u"[Desktop Entry]\n"
                 u"Type=Application\n"
                 u"Name=Corvanta Phone\n"
                 u"Comment=Pairs with the Corvanta companion from a pairing link\n"
                 u"Exec=\"/opt/My Apps/corvanta-phone\" %u\n"
                 u"Terminal=false\n"
                 u"NoDisplay=true\n"
                 u"MimeType=x-scheme-handler/corvanta;\n"_s);
        QCOMPARE(fileText(home.path(u"config/mimeapps.list"_s)),
                 u"[Default Applications]\nx-scheme-handler/corvanta=corvanta-phone-links.desktop\n"_s);

        // A moved program registers again over its old entry; the default is not repeated.
        QCOMPARE(handler.registerHandler(u"/usr/bin/corvanta-phone"_s), std::nullopt);
        QVERIFY(fileText(entry).contains(u"Exec=\"/usr/bin/corvanta-phone\" %u\n"_s));
        QCOMPARE(fileText(home.path(u"config/mimeapps.list"_s)),
                 u"[Default Applications]\nx-scheme-handler/corvanta=corvanta-phone-links.desktop\n"_s);
    }

    // The files in the order the desktop reads them, each folder's desktop lists first.
    void looksWhereTheDesktopLooks() {
        XdgHome home;
        QStringList expected;
        for (const QString& folder : {u"config"_s, u"etc/xdg"_s, u"data/applications"_s,
                                      u"local/share/applications"_s, u"share/applications"_s}) {
            for (const QString& name :
                 {u"ubuntu-mimeapps.list"_s, u"gnome-mimeapps.list"_s, u"mimeapps.list"_s})
                expected << home.path(folder + u'/' + name);
        }
        QCOMPARE(mimeapps::lookupOrder(), expected);
    }

    void readsTheDefault_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen");  // empty: none
        QTest::newRow("plain") << u"[Default Applications]\nx-scheme-handler/corvanta=other.desktop\n"_s
                               << u"other.desktop"_s;
        QTest::newRow("blanks around =")
            << u"[Default Applications]\n  x-scheme-handler/corvanta = other.desktop;\n"_s
            << u"other.desktop;"_s;
        QTest::newRow("in another group")
            << u"[Added Associations]\nx-scheme-handler/corvanta=other.desktop;\n"_s << QString();
        QTest::newRow("empty value") << u"[Default Applications]\nx-scheme-handler/corvanta=\n"_s
                                     << QString();
        QTest::newRow("a longer key")
            << u"[Default Applications]\nx-scheme-handler/corvanta2=other.desktop\n"_s << QString();
    }
    void readsTheDefault() {
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        QCOMPARE(mimeapps::defaultApplication(text, kScheme).value_or(QString()), chosen);
    }

    void writesTheDefault_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString line = u"x-scheme-handler/corvanta=corvanta-phone-links.desktop"_s;
        QTest::newRow("no file") << QString() << u"[Default Applications]\n"_s + line + u'\n';
        QTest::newRow("other groups kept")
            << u"[Added Associations]\ntext/plain=gedit.desktop;\n"_s
            << u"[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"_s + line +
                   u'\n';
        QTest::newRow("into the existing group")
            << u"[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\nx=y\n"_s
            << u"[Default Applications]\n"_s + line +
                   u"\ntext/html=firefox.desktop\n\n[Removed Associations]\nx=y\n"_s;
        QTest::newRow("over the earlier value, blanks and all")
            << u"[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/corvanta = other.desktop\n"_s
            << u"[Default Applications]\ntext/html=firefox.desktop\n"_s + line + u'\n';
        QTest::newRow("same key in another group stays")
            << u"[Added Associations]\nx-scheme-handler/corvanta=other.desktop;\n"_s
            << u"[Added Associations]\nx-scheme-handler/corvanta=other.desktop;\n\n[Default Applications]\n"_s +
                   line + u'\n';
    }
    void writesTheDefault() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(mimeapps::withDefaultApplication(before, kScheme, kOurs), after);
    }

    // A choice the user made stays at start-up, in whichever file the desktop reads it from; asked
    // to, the program takes the scheme over where that wins.
    void keepsTheUsersChoiceUntilAskedToTakeOver_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        QTest::newRow("user's list") << u"config/mimeapps.list"_s
                                     << u"x-scheme-handler/corvanta=other.desktop"_s;
        QTest::newRow("user's list, blanks around =")
            << u"config/mimeapps.list"_s << u"x-scheme-handler/corvanta = other.desktop"_s;
        QTest::newRow("desktop's own list")
            << u"config/gnome-mimeapps.list"_s << u"x-scheme-handler/corvanta=other.desktop"_s;
        QTest::newRow("system configuration")
            << u"etc/xdg/mimeapps.list"_s << u"x-scheme-handler/corvanta=other.desktop"_s;
        QTest::newRow("user's data folder (older place)")
            << u"data/applications/mimeapps.list"_s << u"x-scheme-handler/corvanta=other.desktop"_s;
        QTest::newRow("system data folder")
            << u"share/applications/mimeapps.list"_s << u"x-scheme-handler/corvanta=other.desktop"_s;
    }
    void keepsTheUsersChoiceUntilAskedToTakeOver() {
        QFETCH(QString, file);
        QFETCH(QString, line);
        XdgHome home;
        const QString text = u"[Default Applications]\n"_s + line + u'\n';
        writeText(home.path(file), text);

        XdgSchemeHandler handler;
        QCOMPARE(handler.registerHandler(u"/usr/bin/corvanta-phone"_s), std::nullopt);
        QVERIFY(QFile::exists(handler.entryPath()));
        QCOMPARE(fileText(home.path(file)), text);
        if (file != u"config/mimeapps.list"_s) QVERIFY(!QFile::exists(home.path(u"config/mimeapps.list"_s)));
        QCOMPARE(home.chosenOpener(), u"other.desktop"_s);

        QCOMPARE(handler.makeDefault(u"/usr/bin/corvanta-phone"_s), std::nullopt);
        QCOMPARE(home.chosenOpener(), kOurs);
    }

    void unwritableFolderIsReported() {
        QTemporaryDir home;
        writeText(home.filePath(u"apps"_s), u"a file where the folder should be"_s);
        XdgSchemeHandler handler(home.filePath(u"apps"_s), home.filePath(u"mimeapps.list"_s),
                                 {home.filePath(u"mimeapps.list"_s)});
        const auto error = handler.registerHandler(u"/usr/bin/corvanta-phone"_s);
        QVERIFY(error);
        QVERIFY2(error->contains(home.filePath(u"apps"_s)), qPrintable(*error));
        QVERIFY(!QFile::exists(home.filePath(u"mimeapps.list"_s)));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestXdgSchemeHandler)
#include "tst_xdg_scheme_handler.moc"
