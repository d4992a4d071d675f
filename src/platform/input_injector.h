#pragma once

#include <QtGlobal>

namespace corvanta::platform {

// The system's pointer and key injection calls, with their native argument widths. Negative
// distances and wheel amounts travel as 32-bit two's complement, as the system reads them.
class InputInjector {
public:
    virtual ~InputInjector() = default;

    virtual void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) = 0;
    virtual void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) = 0;
};

}  // namespace corvanta::platform
