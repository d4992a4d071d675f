// The names of a window's application from fixture /proc trees: host processes, Flatpak sandboxes
// whose windows give their inner pid, Snaps, and windows that give no pid at all.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/linux/window_app_names.h"
#include "support/test_registry.h"

using namespace corvanta::platform;
using namespace Qt::StringLiterals;

namespace {

// One process of the fixture: its program, its innermost pid, its sandbox.
struct Process {
    qint64 pid = 0;
    QString program;
    qint64 innerPid = 0;  // 0: in the host's namespace only
    QString flatpak;
    QString cgroup;
};

void write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void addProcess(const QString& procRoot, const Process& process) {
    const QString folder = procRoot + u'/' + QString::number(process.pid);
    QDir().mkpath(folder);
    QVERIFY(QFile::link(process.program, folder + u"/exe"_s));
    write(folder + u"/comm"_s, QFileInfo(process.program).fileName().left(15).toUtf8() + '\n');
    QByteArray status =
        "Name:\tx\nPid:\t" + QByteArray::number(process.pid) + "\nNSpid:\t" + QByteArray::number(process.pid);
    if (process.innerPid) status += '\t' + QByteArray::number(process.innerPid);
    write(folder + u"/status"_s, status + "\nThreads:\t1\n");
    if (!process.flatpak.isEmpty())
        write(folder + u"/root/.flatpak-info"_s,
              "[Instance]\ninstance-id=1\n\n[Application]\nruntime=runtime/x\nname=" +
                  process.flatpak.toUtf8() + "\n");
    write(folder + u"/cgroup"_s,
          (process.cgroup.isEmpty() ? u"0::/user.slice"_s : process.cgroup).toUtf8() + '\n');
}

}  // namespace

Q_DECLARE_METATYPE(WindowFacts)

class TstWindowAppNames : public QObject {
    Q_OBJECT

private slots:
    void namesOfTheWindowsApplication_data() {
        QTest::addColumn<WindowFacts>("facts");
        QTest::addColumn<QStringList>("names");
        const auto facts = [](std::optional<qint64> pid, const QString& instance, const QString& className,
                              const QString& appId = {}, const QString& desktopFile = {}) {
            return WindowFacts{pid, instance, className, appId, desktopFile};
        };
        QTest::newRow("a host process")
            << facts(4242, u"Navigator"_s, u"firefox-esr"_s) << QStringList{u"firefox-esr"_s, u"Navigator"_s};
        QTest::newRow("a Flatpak window with its inner pid")
            << facts(2, u"gimp"_s, u"Gimp"_s) << QStringList{u"org.gimp.GIMP"_s, u"Gimp"_s};
        QTest::newRow("two sandboxes with that inner pid, told apart by the class")
            << facts(3, u"Navigator"_s, u"firefox"_s)
            << QStringList{u"org.mozilla.firefox"_s, u"firefox"_s, u"Navigator"_s};
        QTest::newRow("two sandboxes, nothing tells them apart")
            << facts(3, u"main"_s, u"Main"_s) << QStringList{u"Main"_s};
        QTest::newRow("a Flatpak process by its host pid")
            << facts(5150, u"gimp"_s, u"Gimp"_s)
            << QStringList{u"gimp-2.10"_s, u"org.gimp.GIMP"_s, u"Gimp"_s};
        QTest::newRow("a Snap") << facts(7000, u"chromium"_s, u"Chromium"_s)
                                << QStringList{u"chrome"_s, u"chromium"_s};
        QTest::newRow("no _NET_WM_PID") << facts(std::nullopt, u"xterm"_s, u"XTerm"_s)
                                        << QStringList{u"XTerm"_s};  // one name, whatever its case
        QTest::newRow("a GTK application id")
            << facts(std::nullopt, u"gnome-text-editor"_s, u"Gnome-text-editor"_s, u"org.gnome.TextEditor"_s)
            << QStringList{u"org.gnome.TextEditor"_s, u"Gnome-text-editor"_s};
        QTest::newRow("a KDE desktop file")
            << facts(std::nullopt, u"kate"_s, u"kate"_s, {}, u"org.kde.kate.desktop"_s)
            << QStringList{u"org.kde.kate"_s, u"kate"_s};
        QTest::newRow("a pid of no process") << facts(99999, u"app"_s, u"App"_s) << QStringList{u"App"_s};
        QTest::newRow("nothing known") << facts(std::nullopt, {}, {}) << QStringList{};
    }
    void namesOfTheWindowsApplication() {
        QFETCH(WindowFacts, facts);
        QFETCH(QStringList, names);
        QTemporaryDir root;
        const QString proc = root.filePath(u"proc"_s);
        // Pids 2 and 3 on the host are the kernel's, not this user's: the fixture has none.
        addProcess(proc, {4242, u"/usr/lib/firefox-esr/firefox-esr"_s});
        addProcess(proc, {5150, u"/app/bin/gimp-2.10"_s, 2, u"org.gimp.GIMP"_s});
        addProcess(proc, {6160, u"/app/lib/firefox/firefox"_s, 3, u"org.mozilla.firefox"_s});
        addProcess(proc, {6170, u"/app/bin/editor"_s, 3, u"org.example.Editor"_s});
        addProcess(
            proc,
            {7000,
             u"/snap/chromium/2000/usr/lib/chromium-browser/chrome"_s,
             0,
             {},
             u"0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.chromium.chromium-1a2b.scope"_s});
        QCOMPARE(windowAppNames(facts, proc, ::getuid()), names);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TstWindowAppNames)
#include "tst_window_app_names.moc"
