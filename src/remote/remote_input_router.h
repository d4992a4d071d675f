#pragma once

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
    RemoteInputRouter(TrackpadHandler& trackpad, InputProcess& inputProcess);

    void handleRemoteInput(const net::RemoteInput& input);

    // Places absolute positions and text in this process instead of the input process; null goes
    // back to the input process.
    void setDesktopInput(platform::DesktopInput* input) { m_desktopInput = input; }

private:
    TrackpadHandler& m_trackpad;
    InputProcess& m_inputProcess;
    platform::DesktopInput* m_desktopInput = nullptr;
};

}  // namespace corvanta::remote
