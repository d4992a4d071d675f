#include "private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace corvanta::platform {

bool makePrivateFolder(const QString& path) {
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    for (QString current = target; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) break;
        current = parent;
    }
    // QDir::mkpath would create them world-readable; mkdir with a mode never opens that window.
    const QDir root;
    for (const QString& folder : std::as_const(missing)) {
        if (!root.mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(target).isDir();
}

}  // namespace corvanta::platform
