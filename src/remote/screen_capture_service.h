#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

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
    // Readies the capture before its process first starts (on Wayland the desktop's permission,
    // which may wait for the user); says why it cannot. `endCapture` undoes it when the capture stops.
    std::function<QCoro::Task<std::optional<QString>>()> prepareCapture;
    std::function<void()> endCapture;
    QHostAddress streamAddress{QHostAddress::AnyIPv4};
    MjpegStreamLimits streamLimits;
    // The display query is killed after this; the default list is used then.
    std::chrono::milliseconds displayQueryLimit{15000};
    // Waits before each restart of a capture process that ended or wrote something other than frames
    // (on Windows the secure desktop ends it: lock screen, elevation prompts). A restart that gets a
    // frame out starts the count again; when they are all used up the capture is given up.
    std::vector<std::chrono::milliseconds> restartDelays{
        std::chrono::milliseconds(1000), std::chrono::milliseconds(3000), std::chrono::milliseconds(10000)};
    quint32 maxFrameBytes = FrameSplitter::kDefaultMaxFrameBytes;
    // The capture process rests once nobody has watched for this long, the share still announced; the
    // next viewer starts it again.
    std::chrono::milliseconds restAfter{5000};
};

// Lists the displays, and shares one of them as a Motion-JPEG stream: a capture process writes
// length-prefixed JPEG frames, which are split and served unchanged to every viewer of a small HTTP
// server on a port the system picks. One capture at a time; starts are serialised. A capture process
// that ends, or whose output stops being frames, is restarted with back-off on the same port, so
// viewers stay connected; when restarts keep failing the capture stops and captureLost() says why.
// Nobody watching costs nothing: the capture process rests until a viewer of the stream port or of
// the secure link (setLinkViewers) comes. The frames' own size is what counts: when it changes, the
// new size is taken and pictureResized() says so.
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
    // The share runs, but its capture process waits for a viewer.
    bool isResting() const { return m_resting; }
    // Viewers that take the frames elsewhere (phones on the secure link); they count as the stream
    // port's viewers do.
    void setLinkViewers(int count);
    int viewerCount() const;
    CaptureInfo info() const { return {m_height, m_port, m_width}; }
    MjpegStreamServer* streamServer() const { return m_streamServer; }

signals:
    void viewerCountChanged(int count);
    // Every frame the capture produced, as it is handed to the stream's viewers; for viewers elsewhere.
    void frameCaptured(const QByteArray& jpeg);
    // The capture process could not be kept running; the capture has been stopped.
    void captureLost(const QString& reason);
    // The frames came in another size than announced (the display was resized or rearranged); info()
    // has the new size already, and the frame of that size follows.
    void pictureResized(const corvanta::remote::CaptureInfo& info);

private:
    QCoro::Task<> doStart(std::optional<int> displayId);
    // The reason the process cannot start, or none once it has been handed to the system.
    std::optional<QString> launchCaptureProcess();
    void stopCaptureProcess();
    void stopNow();
    void readFrames();
    void readErrors();
    void onCaptureEnded(QProcess* process);
    void restartAfterFailure(const QString& reason);
    QString lastErrorLines() const;
    void onViewersChanged();
    void rest();
    void wake();

    platform::ProcessRunner& m_processes;
    MjpegStreamServer::AccessCheck m_mayWatch;
    Options m_options;

    bool m_isCapturing = false;
    bool m_starting = false;
    QPointer<StartGate> m_startGate;  // while a start is under way
    int m_port = 53118;
    int m_width = 1920;
    int m_height = 1080;
    int m_displayId = 0;
    QPointer<QProcess> m_captureProcess;
    QTimer m_restartTimer;
    QTimer m_restTimer;
    bool m_resting = false;
    int m_linkViewers = 0;
    int m_reportedViewers = 0;
    int m_failedRestarts = 0;          // since the last frame
    QByteArray m_errorLine;            // standard error since its last line feed
    std::deque<QString> m_errorLines;  // its last few lines
    QPointer<MjpegStreamServer> m_streamServer;
    FrameSplitter m_splitter;
};

}  // namespace corvanta::remote
