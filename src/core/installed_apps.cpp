#include "installed_apps.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

constexpr int kMaxDepth = 4;

// A shortcut's name is its file name without ".lnk". Paths come with "/" from Qt's listing but
// the configured folders use "\", so either ends a segment.
QString shortcutName(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1).chopped(4);
}

bool isSystemShortcut(const QString& path) {
    return path.contains("System Tools"_L1) || path.contains("Administrative Tools"_L1);
}

qint64 modifiedMs(const QFileInfo& info) {
    const QDateTime modified = info.lastModified();
    return modified.isValid() ? modified.toMSecsSinceEpoch() : 0;
}

class StartMenuScan {
public:
    void scanDir(const QString& folder, int depth) {
        if (depth > kMaxDepth) return;
        const QDir dir(folder);
        if (!dir.exists()) return;
        // A folder that cannot be read lists as empty. Hidden and system entries are listed like any
        // other (System also keeps shortcuts whose target is gone); a name order keeps the winner of
        // a duplicate name the same from one scan to the next.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                              QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries) {
            const QString path = entry.filePath();
            if (path.endsWith(".lnk"_L1)) {
                add(entry);
            } else if (entry.isDir()) {
                scanDir(path, depth + 1);
            }
        }
    }

    QList<ActionDef> entries() const {
        QList<const Found*> sorted;
        sorted.reserve(m_found.size());
        for (const Found& found : m_found) sorted.append(&found);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Found* a, const Found* b) { return a->sortKey < b->sortKey; });
        QList<ActionDef> result;
        result.reserve(sorted.size());
        for (const Found* found : sorted) {
            result.append(installedAppEntry(found->name, found->path, found->isSystem, found->modified));
        }
        return result;
    }

private:
    struct Found {
        QString name;
        QString sortKey;
        QString path;
        bool isSystem = false;
        qint64 modified = 0;
    };

    void add(const QFileInfo& entry) {
        const QString path = QDir::toNativeSeparators(entry.filePath());
        const QString name = shortcutName(path);
        if (name.isEmpty() || m_names.contains(name)) return;
        m_names.insert(name);
        m_found.append(Found{.name = name,
                             .sortKey = name.toLower(),
                             .path = path,
                             .isSystem = isSystemShortcut(path),
                             .modified = modifiedMs(entry)});
    }

    QSet<QString> m_names;
    QList<Found> m_found;  // in discovery order, which breaks ties between names equal in lower case
};

}  // namespace

QStringList startMenuFolders() {
    QStringList folders = {u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"_s};
    if (!qEnvironmentVariableIsEmpty("APPDATA")) {
        folders.append(qEnvironmentVariable("APPDATA") + u"\\Microsoft\\Windows\\Start Menu\\Programs"_s);
    }
    return folders;
}

QList<ActionDef> scanStartMenuFolders(const QStringList& folders) {
    StartMenuScan scan;
    for (const QString& folder : folders) scan.scanDir(folder, 1);
    return scan.entries();
}

QList<ActionDef> getInstalledAppsSync() {
    return scanStartMenuFolders(startMenuFolders());
}

}  // namespace corvanta
