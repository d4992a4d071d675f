#pragma once

#include <memory>

#include "platform/input_injector.h"

namespace corvanta::platform {

class PortalSession;

// The system's pointer and key calls carried out through the remote-desktop portal of a Wayland
// session: relative and absolute moves, the buttons, the wheel in whole notches of 120 (the
// remainder waits for the next turn) and the few virtual keys the trackpad presses. The first input
// without a session asks the desktop for one.
class PortalInputInjector : public InputInjector {
public:
    explicit PortalInputInjector(std::shared_ptr<PortalSession> session);

    void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) override;
    void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) override;

private:
    int notches(qint32 amount, int& remainder);

    std::shared_ptr<PortalSession> m_session;
    int m_wheelRemainder = 0;
    int m_tiltRemainder = 0;
};

}  // namespace corvanta::platform
