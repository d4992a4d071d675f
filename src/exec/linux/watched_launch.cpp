#include "watched_launch.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvanta::exec {

QString findInstalledProgram(const QString& name) {
    if (QFileInfo(name).isAbsolute()) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? name : QString();
    }
    return QStandardPaths::findExecutable(name);
}

// Watches one started program until its outcome is known: it failed to start, it ended (well or
// not) within the watch, or it is still running when the watch is over. Signals once, always from
// the event loop, and then deletes itself.
class LaunchWatch : public QObject {
    Q_OBJECT

public:
    LaunchWatch(QProcess* process, std::chrono::milliseconds watch) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { decide(std::nullopt); });
        connect(process, &QProcess::started, this, [this, watch] { m_timer.start(watch); });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) decide(process->errorString());
        });
        connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit) {
                decide(u"the program crashed"_s);
            } else if (exitCode != 0) {
                decide(u"the program ended with status %1"_s.arg(exitCode));
            } else {
                decide(std::nullopt);
            }
        });
    }

    const std::optional<QString>& outcome() const { return m_outcome; }

signals:
    void decided();

private:
    void decide(std::optional<QString> outcome) {
        if (m_decided) return;
        m_decided = true;
        m_outcome = std::move(outcome);
        m_timer.stop();
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit decided();
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    QTimer m_timer;
    bool m_decided = false;
    std::optional<QString> m_outcome;
};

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
    auto* launch = new LaunchWatch(process, watch);
    process->start();
    co_await qCoro(launch, &LaunchWatch::decided);
    co_return launch->outcome();
}

}  // namespace corvanta::exec

#include "watched_launch.moc"
