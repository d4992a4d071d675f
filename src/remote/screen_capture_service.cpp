#include "screen_capture_service.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonDocument>
#include <QProcess>

#include "capture_scripts.h"
#include "exec/powershell.h"
#include "jpeg_size.h"
#include "platform/process_runner.h"
#include "platform/startable_program.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr auto kStartFailed = "START_FAILED";
// What is kept of the capture process's standard error, for the log line when it ends.
constexpr std::size_t kErrorLinesKept = 5;
constexpr qsizetype kErrorLineChars = 300;

}  // namespace

// Signals once, when the start it stands for has ended; starts and stops that arrive meanwhile wait
// for it. One object per start, because a signal awaited more than once is not safe to reuse.
class StartGate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void opened();
};

ScreenCaptureException::ScreenCaptureException(QString code, QString message)
    : std::runtime_error(u"ScreenCaptureException(%1): %2"_s.arg(code, message).toStdString()),
      m_code(std::move(code)),
      m_message(std::move(message)) {}

QString ScreenCaptureException::text() const {
    return u"ScreenCaptureException("_s + m_code + u"): "_s + m_message;
}

ScreenCaptureService::ScreenCaptureService(platform::ProcessRunner& processes,
                                           MjpegStreamServer::AccessCheck mayWatch, Options options,
                                           QObject* parent)
    : QObject(parent),
      m_processes(processes),
      m_mayWatch(std::move(mayWatch)),
      m_options(std::move(options)),
      m_splitter(m_options.maxFrameBytes) {
    m_restTimer.setSingleShot(true);
    connect(&m_restTimer, &QTimer::timeout, this, &ScreenCaptureService::rest);
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, [this] {
        if (const std::optional<QString> error = launchCaptureProcess())
            restartAfterFailure(u"the capture process could not be started: "_s + *error);
    });
    if (!m_options.captureCommand) {
        m_options.captureCommand = [](int displayId) {
            return ProcessCommand{exec::powershell::program(),
                                  exec::powershell::arguments(captureScript(displayId))};
        };
    }
    if (!m_options.displayQueryCommand) {
        m_options.displayQueryCommand = [] {
            return ProcessCommand{exec::powershell::program(), exec::powershell::arguments(displayQueryScript())};
        };
    }
}

ScreenCaptureService::~ScreenCaptureService() {
    stopNow();
    // Capture processes killed by earlier stops may not have been reaped yet; a killed process ends
    // at once, so waiting here costs nothing noticeable and leaves no process behind.
    for (QProcess* process : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        process->kill();
        process->waitForFinished(2000);
        delete process;
    }
}

QList<QJsonObject> ScreenCaptureService::defaultDisplays() {
    return {QJsonObject{{u"id"_s, 1},
                        {u"name"_s, u"Display 1"_s},
                        {u"width"_s, kDefaultWidth},
                        {u"height"_s, kDefaultHeight},
                        {u"x"_s, 0},
                        {u"y"_s, 0},
                        {u"isMain"_s, true}}};
}

QCoro::Task<QList<QJsonObject>> ScreenCaptureService::getDisplays() {
    const ProcessCommand query = m_options.displayQueryCommand();
    const platform::ProcessResult result =
        co_await m_processes.run(query.program, query.arguments, m_options.displayQueryLimit);
    if (!result.started()) {
        qWarning().noquote() << u"Failed to get Windows displays: "_s + *result.startError;
        co_return defaultDisplays();
    }
    if (result.timedOut) {
        qWarning().noquote() << u"Failed to get Windows displays: the query did not answer within %1 ms"_s
                                    .arg(m_options.displayQueryLimit.count());
        co_return defaultDisplays();
    }
    const QByteArray output = result.standardOutput.trimmed();
    if (result.exitCode != 0 || output.isEmpty()) co_return defaultDisplays();

    // A line that is not a JSON object is skipped; the list may end up empty.
    QList<QJsonObject> displays;
    for (const QByteArray& rawLine : output.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty()) continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (document.isObject()) displays.append(document.object());
    }
    co_return displays;
}

QCoro::Task<CaptureInfo> ScreenCaptureService::startCapture(std::optional<int> displayId) {
    QPointer<ScreenCaptureService> self(this);
    while (m_starting) {
        co_await qCoro(m_startGate.data(), &StartGate::opened);
        if (!self) co_return CaptureInfo{};
    }
    if (m_isCapturing) co_return info();

    m_starting = true;
    m_startGate = new StartGate(this);
    std::optional<ScreenCaptureException> failure;
    try {
        co_await doStart(displayId);
    } catch (const ScreenCaptureException& error) {
        failure = error;
    }
    if (!self) co_return CaptureInfo{};
    m_starting = false;
    StartGate* gate = m_startGate.data();
    m_startGate = nullptr;
    emit gate->opened();
    gate->deleteLater();
    if (failure) throw *failure;
    co_return info();
}

QCoro::Task<> ScreenCaptureService::doStart(std::optional<int> displayId) {
    QPointer<ScreenCaptureService> self(this);
    const int id = displayId.value_or(0);
    if (m_options.captureProblem) {
        if (const std::optional<QString> problem = m_options.captureProblem())
            throw ScreenCaptureException(QString::fromLatin1(kStartFailed), *problem);
    }
    if (m_options.prepareCapture) {
        const std::optional<QString> problem = co_await m_options.prepareCapture();
        if (!self) co_return;
        if (problem) {
            if (m_options.endCapture) m_options.endCapture();
            throw ScreenCaptureException(QString::fromLatin1(kStartFailed), *problem);
        }
    }

    const QList<QJsonObject> displays = co_await getDisplays();
    if (!self) co_return;
    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
    for (const QJsonObject& display : displays) {
        if (display.value("id"_L1).isDouble() && display.value("id"_L1).toDouble() == id) {
            m_width = display.value("width"_L1).toInt(kDefaultWidth);
            m_height = display.value("height"_L1).toInt(kDefaultHeight);
            break;
        }
    }

    m_streamServer = new MjpegStreamServer(m_mayWatch, m_options.streamLimits, this);
    connect(m_streamServer, &MjpegStreamServer::viewerCountChanged, this, &ScreenCaptureService::onViewersChanged);
    const std::optional<quint16> port = m_streamServer->listen(m_options.streamAddress);
    if (!port) {
        const QString error = m_streamServer->errorString();
        stopNow();
        throw ScreenCaptureException(QString::fromLatin1(kStartFailed), error);
    }
    m_port = *port;

    m_displayId = id;
    if (const std::optional<QString> error = launchCaptureProcess()) {
        stopNow();
        throw ScreenCaptureException(QString::fromLatin1(kStartFailed), *error);
    }
    // QCoro's own start() waits 30 s when the program is missing; the state change tells at once.
    QPointer<QProcess> process = m_captureProcess;
    while (process && process->state() == QProcess::Starting)
        co_await qCoro(process.data(), &QProcess::stateChanged);
    if (!self) co_return;
    if (!process || process->state() != QProcess::Running) {
        const QString error = process ? process->errorString() : u"The capture process ended."_s;
        stopNow();
        throw ScreenCaptureException(QString::fromLatin1(kStartFailed), error);
    }
    m_isCapturing = true;
    onViewersChanged();  // a share nobody watches yet rests after a while
}

std::optional<QString> ScreenCaptureService::launchCaptureProcess() {
    const ProcessCommand command = m_options.captureCommand(m_displayId);
    if (const std::optional<QString> reason = platform::unstartableReason(command.program)) return reason;
    m_splitter.reset();
    m_errorLine.clear();
    m_errorLines.clear();
    auto* process = new QProcess(this);
    m_captureProcess = process;
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    if (command.prepare) command.prepare(*process);
    connect(process, &QProcess::readyReadStandardOutput, this, &ScreenCaptureService::readFrames);
    connect(process, &QProcess::readyReadStandardError, this, &ScreenCaptureService::readErrors);
    connect(process, &QProcess::finished, this, [this, process] { onCaptureEnded(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) onCaptureEnded(process);
    });
    process->start();
    return std::nullopt;
}

void ScreenCaptureService::readFrames() {
    if (!m_captureProcess || !m_streamServer) return;
    const QList<QByteArray> frames = m_splitter.append(m_captureProcess->readAllStandardOutput());
    if (!frames.isEmpty()) m_failedRestarts = 0;
    for (const QByteArray& frame : frames) {
        if (const std::optional<QSize> size = jpegSize(frame);
            size && (size->width() != m_width || size->height() != m_height)) {
            m_width = size->width();
            m_height = size->height();
            emit pictureResized(info());
            if (!m_streamServer) return;  // stopped by whoever heard it
        }
        m_streamServer->publish(frame);
        emit frameCaptured(frame);
    }
    if (m_splitter.failed() && m_isCapturing)
        restartAfterFailure(u"the capture output is not frames ("_s + m_splitter.fault() + u')');
}

// Only the last lines are kept, each cut short: they are for the log when the process ends.
void ScreenCaptureService::readErrors() {
    if (!m_captureProcess) return;
    m_errorLine += m_captureProcess->readAllStandardError();
    qsizetype end;
    while ((end = m_errorLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_errorLine.left(end)).trimmed().left(kErrorLineChars);
        m_errorLine.remove(0, end + 1);
        if (line.isEmpty()) continue;
        m_errorLines.push_back(line);
        if (m_errorLines.size() > kErrorLinesKept) m_errorLines.pop_front();
    }
    if (m_errorLine.size() > kErrorLineChars) m_errorLine.truncate(kErrorLineChars);
}

QString ScreenCaptureService::lastErrorLines() const {
    QStringList lines(m_errorLines.begin(), m_errorLines.end());
    if (!m_errorLine.trimmed().isEmpty()) lines << QString::fromLocal8Bit(m_errorLine).trimmed();
    return lines.isEmpty() ? u"nothing on its error output"_s : lines.join(u" | "_s);
}

void ScreenCaptureService::onCaptureEnded(QProcess* process) {
    if (process != m_captureProcess || !m_isCapturing) return;
    readErrors();
    const QString how = process->error() == QProcess::FailedToStart
                            ? u"could not be started: "_s + process->errorString()
                        : process->exitStatus() == QProcess::CrashExit
                            ? u"crashed"_s
                            : u"ended with exit code %1"_s.arg(process->exitCode());
    restartAfterFailure(u"the capture process "_s + how + u"; last error output: "_s + lastErrorLines());
}

void ScreenCaptureService::restartAfterFailure(const QString& reason) {
    stopCaptureProcess();
    if (m_failedRestarts >= int(m_options.restartDelays.size())) {
        qWarning().noquote() << u"Screen capture stopped: "_s + reason;
        stopNow();
        emit captureLost(reason);
        return;
    }
    const std::chrono::milliseconds delay = m_options.restartDelays[std::size_t(m_failedRestarts++)];
    qWarning().noquote() << u"Screen capture restarts in %1 ms: "_s.arg(delay.count()) + reason;
    m_restartTimer.start(delay);
}

QCoro::Task<> ScreenCaptureService::stopCapture() {
    QPointer<ScreenCaptureService> self(this);
    while (m_starting) {
        co_await qCoro(m_startGate.data(), &StartGate::opened);
        if (!self) co_return;
    }
    stopNow();
}

void ScreenCaptureService::stopCaptureProcess() {
    if (!m_captureProcess) return;
    QProcess* process = m_captureProcess.data();
    m_captureProcess = nullptr;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();  // may be the process whose signal got us here
    } else {
        // Released once the system has reaped it, so stopping never blocks the event loop.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
}

void ScreenCaptureService::setLinkViewers(int count) {
    m_linkViewers = count;
    onViewersChanged();
}

int ScreenCaptureService::viewerCount() const {
    return (m_streamServer ? m_streamServer->viewerCount() : 0) + m_linkViewers;
}

void ScreenCaptureService::onViewersChanged() {
    const int count = viewerCount();
    if (count != m_reportedViewers) {
        m_reportedViewers = count;
        emit viewerCountChanged(count);
    }
    if (!m_isCapturing) return;
    if (count > 0) {
        m_restTimer.stop();
        if (m_resting) wake();
    } else if (!m_resting && !m_restTimer.isActive()) {
        m_restTimer.start(m_options.restAfter);
    }
}

void ScreenCaptureService::rest() {
    if (!m_isCapturing || m_resting || viewerCount() > 0) return;
    qInfo().noquote() << u"Screen capture rests: nobody watches"_s;
    m_restartTimer.stop();
    m_failedRestarts = 0;
    stopCaptureProcess();
    m_splitter.reset();
    m_resting = true;
}

void ScreenCaptureService::wake() {
    m_resting = false;
    qInfo().noquote() << u"Screen capture resumes for a viewer"_s;
    if (const std::optional<QString> error = launchCaptureProcess())
        restartAfterFailure(u"the capture process could not be started: "_s + *error);
}

void ScreenCaptureService::stopNow() {
    m_restTimer.stop();
    m_resting = false;
    m_restartTimer.stop();
    m_failedRestarts = 0;
    stopCaptureProcess();
    if (m_streamServer) {
        disconnect(m_streamServer, nullptr, this, nullptr);
        m_streamServer->close();
        m_streamServer->deleteLater();
        m_streamServer = nullptr;
    }
    m_splitter.reset();
    const bool wasCapturing = m_isCapturing || m_starting;
    m_isCapturing = false;
    if (wasCapturing && m_options.endCapture) m_options.endCapture();
    onViewersChanged();
}

}  // namespace corvanta::remote

#include "screen_capture_service.moc"
