#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/installed_apps.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// Creates an empty file (and its folders) below `root`; returns its full path.
QString touch(const QString& root, const QString& relative) {
    const QString path = root + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    return path;
}

QStringList labels(const QList<ActionDef>& entries) {
    QStringList result;
    for (const ActionDef& entry : entries) result << entry.label;
    return result;
}

// Restores APPDATA after a test changes it.
class AppDataGuard {
public:
    AppDataGuard() : m_set(qEnvironmentVariableIsSet("APPDATA")), m_value(qgetenv("APPDATA")) {}
    ~AppDataGuard() {
        if (m_set) {
            qputenv("APPDATA", m_value);
        } else {
            qunsetenv("APPDATA");
        }
    }

private:
    bool m_set;
    QByteArray m_value;
};

}  // namespace

class TestInstalledApps : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.emplace().isValid());
        m_common = m_dir->filePath(u"common"_s);
        m_user = m_dir->filePath(u"user"_s);
        QDir().mkpath(m_common);
        QDir().mkpath(m_user);
    }

    void shortcutBecomesLaunchEntry() {
        const QString path = touch(m_common, u"Tools/Notepad++.lnk"_s);
        const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }

        const QList<ActionDef> apps = scanStartMenuFolders({m_common});
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps[0], installedAppEntry(u"Notepad++"_s, QDir::toNativeSeparators(path), false,
                                            stamp.toMSecsSinceEpoch()));
        QCOMPARE(apps[0].description, u"Launch Notepad++"_s);
    }

    void unreadableTimeIsZero() {
        // A shortcut whose target is gone still counts; only its time cannot be read.
        QVERIFY(QFile::link(m_dir->filePath(u"nowhere"_s), m_common + u"/Gone.lnk"_s));
        const QList<ActionDef> apps = scanStartMenuFolders({m_common});
        QCOMPARE(labels(apps), QStringList{u"Gone"_s});
        QCOMPARE(apps[0].config.value("modified"_L1).toInteger(-1), 0);
    }

    void commonFolderWinsOverUserFolder() {
        const QString common = touch(m_common, u"Editors/Editor.lnk"_s);
        touch(m_user, u"Editor.lnk"_s);
        touch(m_user, u"Mine.lnk"_s);

        const QList<ActionDef> apps = scanStartMenuFolders({m_common, m_user});
        QCOMPARE(labels(apps), (QStringList{u"Editor"_s, u"Mine"_s}));
        QCOMPARE(apps[0].config.value("appPath"_L1).toString(), QDir::toNativeSeparators(common));
    }

    void depthLimit_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("found");
        QTest::newRow("in the folder") << u"App.lnk"_s << true;
        QTest::newRow("three levels below") << u"a/b/c/App.lnk"_s << true;
        QTest::newRow("four levels below") << u"a/b/c/d/App.lnk"_s << false;
        QTest::newRow("five levels below") << u"a/b/c/d/e/App.lnk"_s << false;
    }

    void depthLimit() {
        QFETCH(QString, relative);
        QFETCH(bool, found);
        touch(m_common, relative);
        QCOMPARE(scanStartMenuFolders({m_common}).size(), found ? 1 : 0);
    }

    void onlyLowerCaseLnkCounts() {
        touch(m_common, u"Upper.LNK"_s);
        touch(m_common, u"Mixed.Lnk"_s);
        touch(m_common, u"Backup.lnk.bak"_s);
        touch(m_common, u"Readme.txt"_s);
        touch(m_common, u".lnk"_s);  // nothing left as a name
        touch(m_common, u"Real.lnk"_s);
        QCOMPARE(labels(scanStartMenuFolders({m_common})), QStringList{u"Real"_s});
    }

    void systemFolders_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("isSystem");
        QTest::newRow("system tools") << u"Windows System Tools/Command Prompt.lnk"_s << true;
        QTest::newRow("administrative tools") << u"Administrative Tools/Services.lnk"_s << true;
        QTest::newRow("nested below") << u"Administrative Tools/More/Event Viewer.lnk"_s << true;
        QTest::newRow("other folder") << u"Accessories/Paint.lnk"_s << false;
        QTest::newRow("lower case") << u"system tools/Cmd.lnk"_s << false;
    }

    void systemFolders() {
        QFETCH(QString, relative);
        QFETCH(bool, isSystem);
        touch(m_common, relative);
        const QList<ActionDef> apps = scanStartMenuFolders({m_common});
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps[0].config.value("isSystem"_L1), QJsonValue(isSystem));
    }

    void sortedByLowerCaseName() {
        // Lower-casing decides: by raw code units "Zed" and "Alpha" would come before "_under" and "beta".
        touch(m_common, u"Zed.lnk"_s);
        touch(m_common, u"beta.lnk"_s);
        touch(m_user, u"_under.lnk"_s);
        touch(m_user, u"Sub/Alpha.lnk"_s);
        QCOMPARE(labels(scanStartMenuFolders({m_common, m_user})),
                 (QStringList{u"_under"_s, u"Alpha"_s, u"beta"_s, u"Zed"_s}));
    }

    void missingFolderIsSkipped() {
        touch(m_user, u"Kept.lnk"_s);
        QCOMPARE(labels(scanStartMenuFolders({m_dir->filePath(u"absent"_s), m_user})),
                 QStringList{u"Kept"_s});
    }

    void startMenuFolders_data() {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("appData");
        QTest::addColumn<QStringList>("expected");
        const QString common = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"_s;
        QTest::newRow("unset") << false << QByteArray() << QStringList{common};
        QTest::newRow("empty") << true << QByteArray() << QStringList{common};
        QTest::newRow("set")
            << true << QByteArray("C:\\Users\\Ann\\AppData\\Roaming")
            << QStringList{common,
                           u"C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"_s};
    }

    void startMenuFolders() {
        QFETCH(bool, set);
        QFETCH(QByteArray, appData);
        QFETCH(QStringList, expected);
        const AppDataGuard guard;
        if (set) {
            qputenv("APPDATA", appData);
        } else {
            qunsetenv("APPDATA");
        }
        QCOMPARE(corvanta::startMenuFolders(), expected);
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_common;
    QString m_user;
};

CORVANTA_TEST_GUILESS_MAIN(TestInstalledApps)
#include "tst_installed_apps.moc"
