#pragma once

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QString>

#include "action_reply.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// Commands that wipe disks or files or escalate privileges; a command that holds one anywhere is
// refused. Case-sensitive, and shared by every executor.
const QRegularExpression& dangerPattern();

// Runs the shell tile's command with cmd.exe /c. Running the user's own command is the job, so the
// command text reaches cmd as it is; only the danger pattern and a line break stand in front of it.
QCoro::Task<ActionReply> runShellWindows(platform::ProcessRunner& runner, QString command);

}  // namespace corvanta::exec
