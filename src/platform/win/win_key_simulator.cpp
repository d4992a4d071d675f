#include "win_key_simulator.h"

#include <windows.h>

namespace corvanta::platform {

std::optional<QString> WinKeySimulator::initialise() {
    return std::nullopt;
}

void WinKeySimulator::pressAndRelease(quint8 virtualKey) {
    ::keybd_event(virtualKey, 0, 0, 0);
    ::keybd_event(virtualKey, 0, KEYEVENTF_KEYUP, 0);
}

}  // namespace corvanta::platform
