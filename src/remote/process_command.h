#pragma once

#include <QString>
#include <QStringList>

namespace corvanta::remote {

// A long-lived child process to start: its program and arguments. PowerShell with a script in the
// product; tests put stand-in programs of their own here.
struct ProcessCommand {
    QString program;
    QStringList arguments;
};

}  // namespace corvanta::remote
