#pragma once

#include <QProcess>
#include <QStringList>

#include <unistd.h>

// Another user of this computer (nobody), played by setpriv: only a process that may switch users
// can, so tests that need one skip elsewhere.
namespace corvanta::test {

inline constexpr uid_t kOtherUser = 65534;

inline QStringList asOtherUser(const QStringList& command) {
    return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups")} +
           command;
}

inline bool canActAsOtherUser() {
    static const bool can = ::geteuid() == 0 && QProcess::execute(QStringLiteral("setpriv"),
                                                                  asOtherUser({QStringLiteral("true")})) == 0;
    return can;
}

// Runs `command` as the other user; its exit code, or -1 when it could not run.
inline int runAsOtherUser(const QStringList& command) {
    return QProcess::execute(QStringLiteral("setpriv"), asOtherUser(command));
}

}  // namespace corvanta::test
