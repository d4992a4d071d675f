#include "screen_capture_service.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonDocument>
#include <QProcess>

#include "capture_scripts.h"
#include "exec/powershell.h"
#include "platform/process_runner.h"

using namespace Qt::StringLiterals;

namespace corvanta::remote {

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr auto kStartFailed = "START_FAILED";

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
      m_options(std::move(options)) {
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
    const platform::ProcessResult result = co_await m_processes.run(query.program, query.arguments);
    if (!result.started()) {
        qWarning().noquote() << u"Failed to get Windows displays: "_s + *result.startError;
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
    const std::optional<quint16> port = m_streamServer->listen(m_options.streamAddress);
    if (!port) {
        const QString error = m_streamServer->errorString();
        stopNow();
        throw ScreenCaptureException(QString::fromLatin1(kStartFailed), error);
    }
    m_port = *port;

    const ProcessCommand command = m_options.captureCommand(id);
    m_captureProcess = new QProcess(this);
    m_captureProcess->setProgram(command.program);
    m_captureProcess->setArguments(command.arguments);
    m_captureProcess->setStandardInputFile(QProcess::nullDevice());
    m_captureProcess->setStandardErrorFile(QProcess::nullDevice());
    connect(m_captureProcess, &QProcess::readyReadStandardOutput, this, &ScreenCaptureService::readFrames);
    m_captureProcess->start();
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
}

void ScreenCaptureService::readFrames() {
    if (!m_captureProcess || !m_streamServer) return;
    for (const QByteArray& frame : m_splitter.append(m_captureProcess->readAllStandardOutput())) {
        m_streamServer->publish(frame);
    }
}

QCoro::Task<> ScreenCaptureService::stopCapture() {
    QPointer<ScreenCaptureService> self(this);
    while (m_starting) {
        co_await qCoro(m_startGate.data(), &StartGate::opened);
        if (!self) co_return;
    }
    stopNow();
}

void ScreenCaptureService::stopNow() {
    if (m_captureProcess) {
        QProcess* process = m_captureProcess.data();
        m_captureProcess = nullptr;
        disconnect(process, nullptr, this, nullptr);
        if (process->state() == QProcess::NotRunning) {
            delete process;
        } else {
            // Released once the system has reaped it, so stopping never blocks the event loop.
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        }
    }
    if (m_streamServer) {
        m_streamServer->close();
        m_streamServer->deleteLater();
        m_streamServer = nullptr;
    }
    m_splitter = FrameSplitter();
    m_isCapturing = false;
}

}  // namespace corvanta::remote

#include "screen_capture_service.moc"
