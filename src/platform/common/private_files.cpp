#include "private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

}  // namespace

bool makePrivateFolder(const QString& path) {
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    for (QString current = target; !QFileInfo::exists(current);) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current) break;
        current = parent;
    }
    // QDir::mkpath would create them world-readable; mkdir with a mode never opens that window, and
    // setting the mode again undoes whatever else the umask took away.
    const QDir root;
    for (const QString& folder : std::as_const(missing)) {
        if (root.mkdir(folder, kOwnerFolder))
            QFile::setPermissions(folder, kOwnerFolder);
        else if (!QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(target).isDir();
}

bool isPrivateFolderOfThisUser(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
#else
    return QFileInfo(path).isDir();
#endif
}

bool openPrivateFile(QFile& file, QIODevice::OpenMode mode) {
    const bool existed = file.exists();
    if (!file.open(mode, kOwnerFile)) return false;
    if (!existed) file.setPermissions(kOwnerFile);  // the mode given to open passed through the umask
    return true;
}

std::optional<QString> writePrivateFile(const QString& path, const QByteArray& content) {
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    // A new file would get the umask's mode; an existing one has already been given its own.
    if (!existed) file.setPermissions(kOwnerFile);
    // QSaveFile commits even after a short write or a failed final flush, so both are checked here.
    if (file.write(content) != content.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return u"Cannot write %1: %2"_s.arg(path, error);
    }
    if (!file.commit()) return u"Cannot write %1: %2"_s.arg(path, file.errorString());
    return std::nullopt;
}

}  // namespace corvanta::platform
