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

// The flags of those calls, for implementations that play them on another system.
namespace injector_flags {
constexpr quint32 kMove = 0x0001;
constexpr quint32 kLeftDown = 0x0002;
constexpr quint32 kLeftUp = 0x0004;
constexpr quint32 kRightDown = 0x0008;
constexpr quint32 kRightUp = 0x0010;
constexpr quint32 kMiddleDown = 0x0020;
constexpr quint32 kMiddleUp = 0x0040;
constexpr quint32 kWheel = 0x0800;
constexpr quint32 kHorizontalWheel = 0x1000;
constexpr quint32 kAbsolute = 0x8000;
constexpr quint32 kKeyUp = 0x0002;
}  // namespace injector_flags

}  // namespace corvanta::platform
