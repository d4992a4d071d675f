#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include "platform/process_runner.h"

// Running a child process the way every action does: wait for it to end and collect its exit code
// and output. A program that does not start raises ExecutionError, which ends the action with the
// executor's error reply.
namespace corvanta::exec {

QCoro::Task<platform::ProcessResult> runProgram(platform::ProcessRunner& runner, QString program,
                                                QStringList arguments);
QCoro::Task<platform::ProcessResult> runPowerShell(platform::ProcessRunner& runner, QString script);

// A child's output as text; Windows programs write it in the system code page.
QString outputText(const QByteArray& bytes);

}  // namespace corvanta::exec
