#pragma once

#include "net/messages.h"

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

private:
    TrackpadHandler& m_trackpad;
    InputProcess& m_inputProcess;
};

}  // namespace corvanta::remote
