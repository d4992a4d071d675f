#pragma once

#include <functional>

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QObject>

namespace corvanta {
class AppStore;
}

namespace corvanta::remote {

class ScreenCaptureService;

// The computer's screen-share operations: start and stop the stream on a phone's request or from the
// screen-share panel, choose the display, and tell every paired phone where the stream is; the
// session counts the phones watching.
class ScreenShare : public QObject {
    Q_OBJECT

public:
    // Sends a message to every paired phone; does nothing while there is no server.
    using Broadcast = std::function<void(const QCborMap& message)>;

    ScreenShare(AppStore& store, ScreenCaptureService& capture, Broadcast broadcast,
                QObject* parent = nullptr);

    // Starts (or, while sharing, re-announces) the stream and sends "screenShareStarted". A failed
    // start is logged, answered with "screenShareStopped" and raised again as
    // ScreenCaptureException; the sharing flag stays as it was. A capture given up later on ends the
    // share the same way.
    QCoro::Task<> startScreenShare();
    // Stops the stream and sends "screenShareStopped".
    QCoro::Task<> stopScreenShare();
    QCoro::Task<> toggleScreenShare();
    // Chooses the display; a running share restarts on it (stopped, then started on a new port).
    QCoro::Task<> setSelectedDisplay(int displayId);
    // Reloads the display list and selects the first display when none is selected yet.
    QCoro::Task<> refreshDisplays();

    // A phone's request: start or stop, with a failed start already logged and not raised further.
    QCoro::Task<> handleRequest(bool start);

private:
    AppStore& m_store;
    ScreenCaptureService& m_capture;
    Broadcast m_broadcast;
};

}  // namespace corvanta::remote
