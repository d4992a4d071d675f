#pragma once

#include "platform/input_injector.h"

namespace corvanta::platform {

// Stand-in until the Linux desktop backend exists: pointer and key injection is Windows-only for
// now, so every call does nothing.
class LinuxInputInjector : public InputInjector {
public:
    void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) override;
    void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) override;
};

}  // namespace corvanta::platform
