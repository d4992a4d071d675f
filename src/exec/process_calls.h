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

// A child's output as text (the runner hands it over as UTF-8).
QString outputText(const QByteArray& bytes);

// Why a child that ran failed: the first line of its error output, else its exit code.
QString failureText(const platform::ProcessResult& result);

}  // namespace corvanta::exec
