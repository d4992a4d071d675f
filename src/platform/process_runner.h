#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace corvanta::platform {

// The outcome of a short-lived child process.
struct ProcessResult {
    std::optional<QString> startError;  // set when the program could not be started at all
    bool timedOut = false;              // killed because it ran past its time limit
    int exitCode = -1;
    // The child's output as UTF-8: runners decode what console programs write in the system's
    // console code page.
    QByteArray standardOutput;
    QByteArray standardError;

    bool started() const { return !startError; }
    bool succeeded() const { return !startError && !timedOut && exitCode == 0; }
};

// Runs programs with an argument list, never through a command interpreter of our own, without
// blocking the event loop. Arguments for "cmd.exe" and "explorer.exe" are the exception to the usual
// quoting: those read their command lines by their own rules, so the caller writes the arguments in
// the program's own form (cmd's escapes; a quoted path for Explorer) and they reach it joined by
// blanks, unchanged.
class ProcessRunner {
public:
    // A process that hangs would hold up whoever waits for it, and be orphaned: every awaited
    // process is killed when its time limit runs out.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{30000};

    virtual ~ProcessRunner() = default;

    // Runs the program to its end, or kills it after `timeLimit` (the result then says timedOut).
    virtual QCoro::Task<ProcessResult> run(const QString& program, const QStringList& arguments,
                                           std::chrono::milliseconds timeLimit = kDefaultTimeLimit) = 0;
    // Starts a program whose outcome nobody waits for.
    virtual void startDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace corvanta::platform
