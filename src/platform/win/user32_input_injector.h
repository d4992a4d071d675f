#pragma once

#include "platform/input_injector.h"

namespace corvanta::platform {

// mouse_event and keybd_event from user32.dll, bound at run time. The library is opened once for the
// whole program and each function is looked up on its own first use, so a failure to bind one
// leaves the other working. A call whose function could not be bound does nothing.
class User32InputInjector : public InputInjector {
public:
    void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) override;
    void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) override;
};

}  // namespace corvanta::platform
