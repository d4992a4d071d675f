#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "action_reply.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// One of the fixed system commands: the program with its arguments and the reply.
struct SystemCommand {
    QString program;
    QStringList arguments;
    QString message;
};

// The command for a `systemCommand` value; none for a value outside the table.
std::optional<SystemCommand> systemCommand(const QString& name);

// Runs the command and answers its reply whatever the process did; a value outside the table is
// refused without running anything.
QCoro::Task<ActionReply> runSystemActionWindows(platform::ProcessRunner& runner, QString command);

}  // namespace corvanta::exec
