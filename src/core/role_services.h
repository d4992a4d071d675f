#pragma once

#include <optional>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace corvanta {

// The network and device services of one role (computer: executor, host server, beacon, capture;
// phone: client and discovery browser). The store creates them once it has loaded, owns them, and
// tells them about every state change.
class RoleServices {
public:
    virtual ~RoleServices() = default;

    // Starts the role's services. The store becomes ready when this finishes, so work that may take
    // long (the computer's network start-up) goes on in the background instead of being awaited here.
    virtual QCoro::Task<> start() = 0;
    // The tail of every state change; the computer sends the decks to every paired phone.
    virtual void stateChanged() = 0;
    // Stops the screen stream, the host server and the beacon, as the computer goes offline.
    virtual QCoro::Task<> goOffline() = 0;
    // Cancels timers and stops every service without waiting.
    virtual void dispose() = 0;
    // The bytes of an application's icon file (computer: looked up locally; phone: asked of the
    // computer while connected), or none.
    virtual QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) = 0;

    // The computer's own screens ask these of its services; the phone role has none of them.
    // Replaces the pairing code by a new one that starts its lifetime.
    virtual void generatePairingCode() {}
    // The store forgot this paired device: its open connections end.
    virtual void deviceForgotten(const QString& deviceId) { Q_UNUSED(deviceId); }
    // Stops the screen stream when it runs, starts it otherwise. The error's text when that failed.
    virtual QCoro::Task<std::optional<QString>> toggleScreenShare() { co_return notOnThisRole(); }
    // Chooses the display to stream; a running stream restarts on it. The error's text when the
    // restart failed.
    virtual QCoro::Task<std::optional<QString>> setSelectedDisplay(int displayId) {
        Q_UNUSED(displayId);
        co_return notOnThisRole();
    }

private:
    static QString notOnThisRole() { return QStringLiteral("Only the computer shares its screen."); }
};

}  // namespace corvanta
