#include "qprocess_runner.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "platform/startable_program.h"

namespace corvanta::platform {

namespace {

// A killed process ends at once; one stuck in the kernel is left to reap itself.
constexpr std::chrono::milliseconds kKillWait{5000};

void setCommand(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProgram(program);
#ifdef Q_OS_WIN
    // cmd.exe and Explorer read their command lines themselves, not by the C runtime's rules, so the
    // quoting QProcess would add (or leave out: Explorer splits at commas) corrupts them. Callers
    // write their arguments in the program's own form; they go through joined by blanks, as written.
    const QString name = QFileInfo(program).fileName();
    if (name.compare(QStringLiteral("cmd.exe"), Qt::CaseInsensitive) == 0 ||
        name.compare(QStringLiteral("explorer.exe"), Qt::CaseInsensitive) == 0) {
        process.setNativeArguments(arguments.join(QLatin1Char(' ')));
        return;
    }
#endif
    process.setArguments(arguments);
}

// Console programs (cmd.exe, PowerShell) write to a pipe in the console's OEM code page, not in the
// ANSI one Qt takes for local 8-bit text; callers get UTF-8 on every system.
QByteArray consoleOutputAsUtf8(const QByteArray& bytes) {
#ifdef Q_OS_WIN
    if (bytes.isEmpty()) return bytes;
    const UINT codePage = GetOEMCP();
    const int units = MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    if (units <= 0) return bytes;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), wide.data(), units);
    return QString::fromStdWString(wide).toUtf8();
#else
    return bytes;  // the locale's encoding, UTF-8
#endif
}

}  // namespace

QCoro::Task<ProcessResult> QProcessRunner::run(const QString& program, const QStringList& arguments,
                                               std::chrono::milliseconds timeLimit) {
    const QString programName = program;  // the caller's text need not outlive the first suspension
    ProcessResult result;
    if (const std::optional<QString> reason = unstartableReason(program)) {
        result.startError = *reason;
        co_return result;
    }
    auto process = std::make_unique<QProcess>();
    setCommand(*process, program, arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // Waits for the start to succeed or fail; QCoro's own start() only knows success and times out.
    process->start();
    while (process->state() == QProcess::Starting) co_await qCoro(process.get(), &QProcess::stateChanged);
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        result.startError = process->errorString();
        co_return result;
    }
    if (!co_await qCoro(*process).waitForFinished(timeLimit)) {
        // The program name only: arguments may carry a script with credentials in it.
        qWarning().noquote() << QStringLiteral("Process ran past its %1 ms limit and was killed: %2")
                                    .arg(timeLimit.count())
                                    .arg(programName);
        result.timedOut = true;
        process->kill();
        if (!co_await qCoro(*process).waitForFinished(kKillWait)) {
            QProcess* stuck = process.release();
            QObject::connect(stuck, &QProcess::finished, stuck, &QObject::deleteLater);
            co_return result;
        }
    }
    result.standardOutput = consoleOutputAsUtf8(process->readAllStandardOutput());
    result.standardError = consoleOutputAsUtf8(process->readAllStandardError());
    if (result.timedOut || process->exitStatus() == QProcess::CrashExit) {
        result.exitCode = -1;
    } else {
        result.exitCode = process->exitCode();
    }
    co_return result;
}

void QProcessRunner::startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    setCommand(process, program, arguments);
    process.startDetached();
}

}  // namespace corvanta::platform
