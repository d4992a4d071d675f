#include "shell_action.h"

#include "cmd_quoting.h"
#include "process_calls.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

const QRegularExpression& dangerPattern() {
    static const QRegularExpression pattern(uR"(rm\s+-rf|sudo\s|:\(\)\s*\{|mkfs|dd\s+if=|>\s*/dev/)"_s);
    return pattern;
}

QCoro::Task<ActionReply> runShellWindows(platform::ProcessRunner& runner, QString command) {
    if (dangerPattern().match(command).hasMatch()) {
        co_return ActionReply::failed(u"Blocked: command matched a dangerous pattern"_s);
    }
    // cmd.exe ends its command line at the first line break and would quietly drop the rest.
    if (command.contains(u'\n') || command.contains(u'\r')) {
        co_return ActionReply::failed(
            u"Blocked: the command spans several lines, and cmd.exe would run only the first"_s);
    }
    // /s takes the outer quotes off and runs the rest as it is, so a quoted program path at the
    // start of the command survives; /d skips AutoRun commands from the registry.
    const QStringList arguments = {u"/d"_s, u"/s"_s, u"/c"_s, u'"' + command + u'"'};
    const platform::ProcessResult result = co_await runProgram(runner, cmdProgram(), arguments);
    if (result.exitCode != 0) {
        const QString error = outputText(result.standardError).trimmed();
        co_return ActionReply::failed(error.isEmpty() ? u"Exit "_s + QString::number(result.exitCode)
                                                      : error);
    }
    const QString output = outputText(result.standardOutput).trimmed();
    if (output.isEmpty()) co_return ActionReply::success(u"$ "_s + command + u" \u2192 exit 0"_s);
    co_return ActionReply::success(output.section(u'\n', -1));
}

}  // namespace corvanta::exec
