#pragma once

#include <optional>

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace corvanta::platform {

// Why `program` cannot be started, found before starting it; none when it looks startable. On Unix,
// QProcess 6.4 leaves the write end of its exec-failure pipe open in our process for every start that
// fails at exec, so a missing program asked for every few seconds would use up the descriptors; a
// program that is known to be missing is therefore never handed to QProcess there.
inline std::optional<QString> unstartableReason(const QString& program) {
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    return std::nullopt;  // CreateProcess searches more places than PATH, and fails without a leak
#else
    const bool hasPath = program.contains(QLatin1Char('/'));
    const QString found = hasPath ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(found);
    if (found.isEmpty() || !file.exists()) return QStringLiteral("No such program: ") + program;
    if (!file.isFile() || !file.isExecutable())
        return QStringLiteral("Not an executable program: ") + program;
    return std::nullopt;
#endif
}

}  // namespace corvanta::platform
