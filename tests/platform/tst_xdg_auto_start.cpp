#include <memory>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/linux/xdg_auto_start.h"
#include "write_faults.h"
#include "support/test_registry.h"

using namespace Qt::StringLiterals;
using corvanta::platform::XdgAutoStart;

namespace {

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString execLine(const QString& entry) {
    for (const QString& line : entry.split(u'\n'))
        if (line.startsWith(u"Exec="_s)) return line.mid(5);
    return {};
}

}  // namespace

class TestXdgAutoStart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesEntry();
    void execQuoting_data();
    void execQuoting();
    void oddApplicationName();
    void enableBeforeConfigureFails();
    void unwritableFolder_data();
    void unwritableFolder();
    void defaultFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestXdgAutoStart::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath(u"config/autostart"_s);
}

void TestXdgAutoStart::writesEntry() {
    XdgAutoStart autoStart(m_folder);
    autoStart.configure(u"Corvanta"_s, u"/opt/old/corvanta"_s, u"com.corvanta.app"_s);
    QCOMPARE(autoStart.enable(), std::nullopt);
    // A moved program re-registers over its old entry.
    autoStart.configure(u"Corvanta"_s, u"/opt/corvanta/bin/corvanta"_s, u"com.corvanta.app"_s);
    QCOMPARE(autoStart.enable(), std::nullopt);

    QCOMPARE(autoStart.entryPath(), m_folder + u"/Corvanta.desktop"_s);
    QCOMPARE(fileText(autoStart.entryPath()),
             u"[Desktop Entry]\n"
             u"Type=Application\n"
             u"Name=Corvanta\n"
             u"Exec=\"/opt/corvanta/bin/corvanta\"\n"
             u"X-GNOME-Autostart-enabled=true\n"_s);
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Corvanta.desktop"_s});
}

void TestXdgAutoStart::execQuoting_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");  // as it stands in the file
    QTest::newRow("plain") << u"/usr/bin/corvanta"_s << u"\"/usr/bin/corvanta\""_s;
    QTest::newRow("spaces") << u"/home/zo\u00eb/My Apps/corvanta"_s
                            << u"\"/home/zo\u00eb/My Apps/corvanta\""_s;
    QTest::newRow("double quotes") << u"/opt/say \"hi\"/run"_s << u"\"/opt/say \\\\\"hi\\\\\"/run\""_s;
    QTest::newRow("backslash") << u"/opt/a\\b"_s << u"\"/opt/a\\\\\\\\b\""_s;
    QTest::newRow("dollar and backtick") << u"/opt/$HOME/`id`"_s << u"\"/opt/\\\\$HOME/\\\\`id\\\\`\""_s;
    QTest::newRow("percent") << u"/opt/100%/run"_s << u"\"/opt/100%%/run\""_s;
    QTest::newRow("other reserved") << u"/opt/it's <x> & ~y;|*?#()"_s << u"\"/opt/it's <x> & ~y;|*?#()\""_s;
    QTest::newRow("line break") << u"/opt/a\nb\tc"_s << u"\"/opt/a\\nb\\tc\""_s;
}

void TestXdgAutoStart::execQuoting() {
    QFETCH(QString, path);
    QFETCH(QString, exec);
    XdgAutoStart autoStart(m_folder);
    autoStart.configure(u"Corvanta"_s, path, QString());
    QCOMPARE(autoStart.enable(), std::nullopt);
    QCOMPARE(execLine(fileText(autoStart.entryPath())), exec);
}

void TestXdgAutoStart::oddApplicationName() {
    XdgAutoStart autoStart(m_folder);
    autoStart.configure(u" Corvanta/\u03b2 \\ Beta"_s, u"/usr/bin/corvanta"_s, QString());
    QCOMPARE(autoStart.enable(), std::nullopt);
    // The name stays whole inside the entry but cannot leave the folder as a file name.
    QCOMPARE(autoStart.entryPath(), m_folder + u"/_Corvanta_____Beta.desktop"_s);
    QVERIFY(fileText(autoStart.entryPath()).contains(u"\nName=\\sCorvanta/\u03b2 \\\\ Beta\n"_s));
}

void TestXdgAutoStart::enableBeforeConfigureFails() {
    XdgAutoStart autoStart(m_folder);
    const auto error = autoStart.enable();
    QVERIFY(error);
    QVERIFY(error->contains(u"not configured"_s));
    QVERIFY(!QFileInfo::exists(m_folder));
}

void TestXdgAutoStart::unwritableFolder_data() {
    QTest::addColumn<bool>("readOnly");  // else a file stands where the folder should be
    QTest::newRow("read-only folder") << true;
    QTest::newRow("file in the way") << false;
}

void TestXdgAutoStart::unwritableFolder() {
    QFETCH(bool, readOnly);
    std::unique_ptr<corvanta::testing::ReadOnlyFolder> fault;
    if (readOnly) {
        QVERIFY(QDir().mkpath(m_folder));
        fault = std::make_unique<corvanta::testing::ReadOnlyFolder>(m_folder);
        if (!fault->holds()) QSKIP("this process can write into read-only folders");
    } else {
        QFile blocker(m_dir->filePath(u"config"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    XdgAutoStart autoStart(m_folder);
    autoStart.configure(u"Corvanta"_s, u"/usr/bin/corvanta"_s, QString());
    const auto error = autoStart.enable();
    QVERIFY(error);
    QVERIFY2(error->contains(m_folder), qPrintable(*error));
    fault.reset();
    QVERIFY(!QFileInfo::exists(autoStart.entryPath()));
    if (readOnly) QVERIFY(QDir(m_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestXdgAutoStart::defaultFolder() {
    QStandardPaths::setTestModeEnabled(true);
    XdgAutoStart autoStart;
    autoStart.configure(u"Corvanta"_s, u"/usr/bin/corvanta"_s, QString());
    QCOMPARE(autoStart.entryPath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                        u"/autostart/Corvanta.desktop"_s);
}

CORVANTA_TEST_GUILESS_MAIN(TestXdgAutoStart)
#include "tst_xdg_auto_start.moc"
