#pragma once

#include <functional>

#include <QPointF>

#include "net/messages.h"

namespace corvanta::platform {
class DesktopInput;
}

namespace corvanta::remote {

class InputProcess;
class TrackpadHandler;

// Sends each remote-input message of a paired phone down its injection path: the trackpad's
// pointer, wheel and shortcut messages to the direct path, absolute positions and typed text to the
// input process. Nothing is answered. Exists only on the computer.
class RemoteInputRouter {
public:
    // Turns a point given as fractions of the shared display into fractions of the virtual desktop,
    // where the input process places the pointer. Unset: the point is passed on as it is.
    using ToDesktop = std::function<QPointF(QPointF shared)>;

    RemoteInputRouter(TrackpadHandler& trackpad, InputProcess& inputProcess, ToDesktop toDesktop = {});

    void handleRemoteInput(const net::RemoteInput& input);

    // Places absolute positions and text in this process instead of the input process; null goes
    // back to the input process.
    void setDesktopInput(platform::DesktopInput* input) { m_desktopInput = input; }

private:
    TrackpadHandler& m_trackpad;
    InputProcess& m_inputProcess;
    ToDesktop m_toDesktop;
    platform::DesktopInput* m_desktopInput = nullptr;
};

}  // namespace corvanta::remote
