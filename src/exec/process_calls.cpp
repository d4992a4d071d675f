#include "process_calls.h"

#include "execution_error.h"
#include "powershell.h"

namespace corvanta::exec {

QCoro::Task<platform::ProcessResult> runProgram(platform::ProcessRunner& runner, QString program,
                                                QStringList arguments) {
    platform::ProcessResult result = co_await runner.run(program, arguments);
    if (result.startError) throw ExecutionError(*result.startError);
    co_return result;
}

QCoro::Task<platform::ProcessResult> runPowerShell(platform::ProcessRunner& runner, QString script) {
    co_return co_await runProgram(runner, powershell::program(), powershell::arguments(script));
}

QString outputText(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes);
}

}  // namespace corvanta::exec
