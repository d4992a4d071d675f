#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QProcess;

namespace corvanta::remote {

// A long-lived child process to start: its program and arguments. PowerShell with a script in the
// product; tests put stand-in programs of their own here.
struct ProcessCommand {
    QString program;
    QStringList arguments;
    // Prepares the process object before it starts, e.g. hands the child descriptors it inherits
    // (what that takes depends on the system, so the platform code that makes the command sets it).
    std::function<void(QProcess&)> prepare;
};

}  // namespace corvanta::remote
