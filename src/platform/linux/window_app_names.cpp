#include "window_app_names.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

QString smallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(64 * 1024));
}

// The application id in a sandbox's .flatpak-info ("name=" under [Application]).
QString flatpakId(const QString& processFolder) {
    const QString text = smallFile(processFolder + u"/root/.flatpak-info"_s);
    bool inApplication = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inApplication = line == u"[Application]"_s;
        } else if (inApplication && line.startsWith(u"name="_s)) {
            return line.mid(5).trimmed();
        }
    }
    return {};
}

// The snap a process runs in, from its control group ("…/snap.firefox.firefox-….scope").
QString snapName(const QString& processFolder) {
    static const QRegularExpression unit(uR"(/snap\.([a-z0-9][a-z0-9-]*)\.)"_s);
    const QRegularExpressionMatch match = unit.match(smallFile(processFolder + u"/cgroup"_s));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString processName(const QString& processFolder) {
    const QString program = QFileInfo(processFolder + u"/exe"_s).symLinkTarget();
    if (!program.isEmpty()) return QFileInfo(program).fileName();
    return smallFile(processFolder + u"/comm"_s).trimmed();
}

bool ownedBy(const QString& processFolder, uint uid) {
    const QFileInfo info(processFolder);
    return info.isDir() && info.ownerId() == uid;
}

// The user's sandboxed processes whose innermost pid is `innerPid`, as their Flatpak ids.
QStringList flatpaksWithInnerPid(const QString& procRoot, uint ownUid, qint64 innerPid) {
    QStringList ids;
    static const QRegularExpression digits(u"^\\d+$"_s);
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!digits.match(entry).hasMatch()) continue;
        const QString folder = procRoot + u'/' + entry;
        if (!ownedBy(folder, ownUid)) continue;
        const QString status = smallFile(folder + u"/status"_s);
        const qsizetype at = status.indexOf(u"\nNSpid:"_s);
        if (at < 0) continue;
        const QStringList pids =
            status.mid(at + 7, status.indexOf(u'\n', at + 1) - at - 7).split(u'\t', Qt::SkipEmptyParts);
        if (pids.size() < 2 || pids.last().trimmed().toLongLong() != innerPid) continue;
        const QString id = flatpakId(folder);
        if (!id.isEmpty() && !ids.contains(id)) ids.append(id);
    }
    return ids;
}

}  // namespace

QStringList windowAppNames(const WindowFacts& facts, const QString& procRoot, uint ownUid) {
    QStringList names;
    const auto add = [&names](const QString& name) {
        const QString clean = name.trimmed();
        if (clean.isEmpty()) return;
        for (const QString& known : std::as_const(names)) {
            if (known.compare(clean, Qt::CaseInsensitive) == 0) return;
        }
        names.append(clean);
    };
    QStringList sandboxes;
    if (facts.pid && *facts.pid > 0) {
        const QString folder = procRoot + u'/' + QString::number(*facts.pid);
        if (ownedBy(folder, ownUid)) {
            add(processName(folder));
            add(flatpakId(folder));
            add(snapName(folder));
        } else {
            sandboxes = flatpaksWithInnerPid(procRoot, ownUid, *facts.pid);
        }
    }
    // Several sandboxes may share the inner pid: the one the window's own names point at.
    if (sandboxes.size() > 1) {
        const QStringList hints = {facts.applicationId, facts.className, facts.instanceName};
        QStringList matching;
        for (const QString& id : std::as_const(sandboxes)) {
            const QString last = id.section(u'.', -1);
            for (const QString& hint : hints) {
                if (!hint.isEmpty() && (id.compare(hint, Qt::CaseInsensitive) == 0 ||
                                        last.compare(hint, Qt::CaseInsensitive) == 0)) {
                    matching.append(id);
                    break;
                }
            }
        }
        sandboxes = matching;
    }
    if (sandboxes.size() == 1) add(sandboxes.first());
    add(facts.applicationId);
    QString desktopFile = facts.desktopFile;
    if (desktopFile.endsWith(u".desktop"_s)) desktopFile.chop(8);
    add(desktopFile);
    add(facts.className);
    add(facts.instanceName);
    return names;
}

QStringList windowAppNames(const WindowFacts& facts) {
    return windowAppNames(facts, u"/proc"_s, ::getuid());
}

}  // namespace corvanta::platform
