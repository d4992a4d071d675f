#pragma once

#include <functional>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "frame_splitter.h"
#include "mjpeg_stream_server.h"
#include "process_command.h"

class QProcess;

namespace corvanta::platform {
class ProcessRunner;
}

namespace corvanta::remote {

class StartGate;

// A start that could not be completed; everything it had started was stopped again.
class ScreenCaptureException : public std::runtime_error {
public:
    ScreenCaptureException(QString code, QString message);
    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    // "ScreenCaptureException(" + code + "): " + message
    QString text() const;

private:
    QString m_code;
    QString m_message;
};

// Where a running capture can be watched and how large its picture is.
struct CaptureInfo {
    int height = 1080;
    int port = 53118;
    int width = 1920;
    bool operator==(const CaptureInfo&) const = default;
};

struct ScreenCaptureOptions {
    // The capture process for a display; PowerShell with the capture script unless replaced.
    std::function<ProcessCommand(int displayId)> captureCommand;
    // The process that prints the display list; PowerShell with the query script unless replaced.
    std::function<ProcessCommand()> displayQueryCommand;
    // Why this session's screen cannot be captured at all, said when a start is asked for; none
    // lets the start go ahead.
    std::function<std::optional<QString>()> captureProblem;
    QHostAddress streamAddress{QHostAddress::AnyIPv4};
    MjpegStreamLimits streamLimits;
};

// Lists the displays, and shares one of them as a Motion-JPEG stream: a capture process writes
// length-prefixed JPEG frames, which are split and served unchanged to every viewer of a small HTTP
// server on a port the system picks. One capture at a time; starts are serialised.
class ScreenCaptureService : public QObject {
    Q_OBJECT

public:
    using Options = ScreenCaptureOptions;

    ScreenCaptureService(platform::ProcessRunner& processes, MjpegStreamServer::AccessCheck mayWatch,
                         Options options = {}, QObject* parent = nullptr);
    ~ScreenCaptureService() override;

    // The displays as the system reports them; the default list when the query fails. Never fails.
    QCoro::Task<QList<QJsonObject>> getDisplays();
    // The single display used when the query gives nothing.
    static QList<QJsonObject> defaultDisplays();

    // Starts capturing the display (none counts as 0) and serving it; while a capture runs, returns
    // its values at once. Raises ScreenCaptureException("START_FAILED", …) after undoing a failed start.
    QCoro::Task<CaptureInfo> startCapture(std::optional<int> displayId);
    // Stops the capture process and the server with every open response. A start under way finishes
    // first. Never fails.
    QCoro::Task<> stopCapture();

    bool isCapturing() const { return m_isCapturing; }
    CaptureInfo info() const { return {m_height, m_port, m_width}; }
    MjpegStreamServer* streamServer() const { return m_streamServer; }

private:
    QCoro::Task<> doStart(std::optional<int> displayId);
    void stopNow();
    void readFrames();

    platform::ProcessRunner& m_processes;
    MjpegStreamServer::AccessCheck m_mayWatch;
    Options m_options;

    bool m_isCapturing = false;
    bool m_starting = false;
    QPointer<StartGate> m_startGate;  // while a start is under way
    int m_port = 53118;
    int m_width = 1920;
    int m_height = 1080;
    QPointer<QProcess> m_captureProcess;
    QPointer<MjpegStreamServer> m_streamServer;
    FrameSplitter m_splitter;
};

}  // namespace corvanta::remote
