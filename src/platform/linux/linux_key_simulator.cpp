#include "linux_key_simulator.h"

#include <QDebug>

namespace corvanta::platform {

std::optional<QString> LinuxKeySimulator::initialise() {
    if (const std::optional<QString> problem = X11Connection::sessionProblem())
        qWarning().noquote() << *problem;
    return std::nullopt;
}

void LinuxKeySimulator::pressAndRelease(quint8 virtualKey) {
    constexpr quint32 keyUp = 0x0002;
    m_injector.keybdEvent(virtualKey, 0, 0, 0);
    m_injector.keybdEvent(virtualKey, 0, keyUp, 0);
}

}  // namespace corvanta::platform
