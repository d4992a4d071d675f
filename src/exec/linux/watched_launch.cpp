#include "watched_launch.h"

#include <QCoroProcess>
#include <QCoroSignal>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace corvanta::exec {

QString findInstalledProgram(const QString& name) {
    if (QFileInfo(name).isAbsolute()) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? name : QString();
    }
    return QStandardPaths::findExecutable(name);
}

QCoro::Task<std::optional<QString>> watchedLaunch(QString program, QStringList arguments,
                                                  std::chrono::milliseconds watch) {
    // Owned by nobody once started: it deletes itself when the program ends, however long it runs.
    auto* process = new QProcess();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    QPointer<QProcess> watched(process);
    process->start();
    while (watched && watched->state() == QProcess::Starting)
        co_await qCoro(watched.data(), &QProcess::stateChanged);
    if (!watched) co_return u"the program could not be started"_s;
    if (watched->state() == QProcess::NotRunning) co_return watched->errorString();

    const bool ended = co_await qCoro(watched.data()).waitForFinished(watch);
    if (!ended || !watched) co_return std::nullopt;
    if (watched->exitStatus() != QProcess::NormalExit) co_return u"the program crashed"_s;
    if (watched->exitCode() != 0) co_return u"the program ended with status %1"_s.arg(watched->exitCode());
    co_return std::nullopt;
}

}  // namespace corvanta::exec
