#include "process_calls.h"

#include "execution_error.h"
#include "powershell.h"

using namespace Qt::StringLiterals;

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
    return QString::fromUtf8(bytes);
}

QString failureText(const platform::ProcessResult& result) {
    const QString error = outputText(result.standardError).trimmed();
    if (error.isEmpty()) return u"exit code "_s + QString::number(result.exitCode);
    return error.section(u'\n', 0, 0).trimmed();
}

}  // namespace corvanta::exec
