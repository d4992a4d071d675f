#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/linux/xdg_scheme_handler.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::XdgSchemeHandler;

namespace {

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

}  // namespace

class TestXdgSchemeHandler : public QObject {
    Q_OBJECT

private slots:
    // The default locations follow XDG_DATA_HOME and XDG_CONFIG_HOME.
    void registersUnderTheUsersDataFolder() {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        XdgSchemeHandler handler;
        QCOMPARE(handler.registerHandler(u"/opt/My Apps/corvanta-phone"_s), std::nullopt);

        const QString entry = home.filePath(u"data/applications/corvanta-phone-links.desktop"_s);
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
        QCOMPARE(fileText(home.filePath(u"config/mimeapps.list"_s)),
                 u"[Default Applications]\nx-scheme-handler/corvanta=corvanta-phone-links.desktop\n"_s);

        // A moved program registers again over its old entry; the default is not repeated.
        QCOMPARE(handler.registerHandler(u"/usr/bin/corvanta-phone"_s), std::nullopt);
        QVERIFY(fileText(entry).contains(u"Exec=\"/usr/bin/corvanta-phone\" %u\n"_s));
        QCOMPARE(fileText(home.filePath(u"config/mimeapps.list"_s)),
                 u"[Default Applications]\nx-scheme-handler/corvanta=corvanta-phone-links.desktop\n"_s);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    void defaultOpenerInMimeApps_data() {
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
        QTest::newRow("the user's choice stays")
            << u"[Default Applications]\nx-scheme-handler/corvanta=other.desktop\n"_s
            << u"[Default Applications]\nx-scheme-handler/corvanta=other.desktop\n"_s;
        QTest::newRow("same key in another group does not count")
            << u"[Added Associations]\nx-scheme-handler/corvanta=other.desktop;\n"_s
            << u"[Added Associations]\nx-scheme-handler/corvanta=other.desktop;\n\n[Default Applications]\n"_s +
                   line + u'\n';
    }
    void defaultOpenerInMimeApps() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(XdgSchemeHandler::withDefaultOpener(before), after);
    }

    void keepsAnExistingChoiceOnDisk() {
        QTemporaryDir home;
        const QString mimeApps = home.filePath(u"config/mimeapps.list"_s);
        writeText(mimeApps, u"[Default Applications]\nx-scheme-handler/corvanta=other.desktop\n"_s);
        XdgSchemeHandler handler(home.filePath(u"apps"_s), mimeApps);
        QCOMPARE(handler.registerHandler(u"/usr/bin/corvanta-phone"_s), std::nullopt);
        QCOMPARE(fileText(mimeApps), u"[Default Applications]\nx-scheme-handler/corvanta=other.desktop\n"_s);
        QVERIFY(QFile::exists(home.filePath(u"apps/corvanta-phone-links.desktop"_s)));
    }

    void unwritableFolderIsReported() {
        QTemporaryDir home;
        writeText(home.filePath(u"apps"_s), u"a file where the folder should be"_s);
        XdgSchemeHandler handler(home.filePath(u"apps"_s), home.filePath(u"mimeapps.list"_s));
        const auto error = handler.registerHandler(u"/usr/bin/corvanta-phone"_s);
        QVERIFY(error);
        QVERIFY2(error->contains(home.filePath(u"apps"_s)), qPrintable(*error));
        QVERIFY(!QFile::exists(home.filePath(u"mimeapps.list"_s)));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestXdgSchemeHandler)
#include "tst_xdg_scheme_handler.moc"
