#pragma once

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QString>

// Every folder and file the program makes is its user's alone, whatever the process's umask: folders
// 0700 and files 0600 on Unix. Whoever creates a folder or file of ours goes through here, so the
// first to come never leaves it open to other users.
namespace corvanta::platform {

// Creates `path` and any missing parents owner-only. Folders that already exist keep their
// permissions. True when the folder exists afterwards.
bool makePrivateFolder(const QString& path);

// A folder itself (not a link to one) that belongs to this user and that no one else may enter. On
// Windows, whose per-user folders are not shared, any folder.
bool isPrivateFolderOfThisUser(const QString& path);

// Opens `file` with `mode`; a file it creates is owner-only.
bool openPrivateFile(QFile& file, QIODevice::OpenMode mode);

// Replaces `path` with `content` in one step, so a reader sees the old or the new text; a new file is
// owner-only, an existing one keeps its permissions. Returns the error text when that failed.
std::optional<QString> writePrivateFile(const QString& path, const QByteArray& content);

}  // namespace corvanta::platform
