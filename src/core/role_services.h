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
};

}  // namespace corvanta
