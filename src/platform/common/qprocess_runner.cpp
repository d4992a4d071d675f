#include "qprocess_runner.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QProcess>

#include <memory>

namespace corvanta::platform {

QCoro::Task<ProcessResult> QProcessRunner::run(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    ProcessResult result;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // Waits for the start to succeed or fail; QCoro's own start() only knows success and times out.
    process->start();
    while (process->state() == QProcess::Starting) co_await qCoro(process.get(), &QProcess::stateChanged);
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart) {
        result.startError = process->errorString();
        co_return result;
    }
    co_await qCoro(*process).waitForFinished(-1);
    result.standardOutput = process->readAllStandardOutput();
    result.standardError = process->readAllStandardError();
    if (process->exitStatus() == QProcess::CrashExit) {
        result.exitCode = -1;
    } else {
        result.exitCode = process->exitCode();
    }
    co_return result;
}

void QProcessRunner::startDetached(const QString& program, const QStringList& arguments) {
    QProcess::startDetached(program, arguments);
}

}  // namespace corvanta::platform
