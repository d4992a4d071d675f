#include "portal_input_injector.h"

#include <algorithm>

#include "linux_input_injector.h"
#include "portal_session.h"

namespace corvanta::platform {

using namespace injector_flags;

namespace {

constexpr int kNotch = 120;
constexpr int kMostNotches = 200;
constexpr int kLeftButton = 0x110;
constexpr int kRightButton = 0x111;
constexpr int kMiddleButton = 0x112;

}  // namespace

PortalInputInjector::PortalInputInjector(std::shared_ptr<PortalSession> session)
    : m_session(std::move(session)) {}

int PortalInputInjector::notches(qint32 amount, int& remainder) {
    // Kept in a wide type: the remainder is below one notch, the amount may be anything.
    const qint64 total = qint64(remainder) + amount;
    remainder = int(total % kNotch);
    return int(std::clamp<qint64>(total / kNotch, -kMostNotches, kMostNotches));
}

void PortalInputInjector::mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr) {
    m_session->startForInput();
    if (flags & kMove) {
        if (flags & kAbsolute) {
            // 0 to 65535 across the screen.
            m_session->pointerMotionAbsolute(double(dx) / 65535.0, double(dy) / 65535.0);
        } else {
            m_session->pointerMotion(qint32(dx), qint32(dy));
        }
    }
    if (flags & kLeftDown) m_session->pointerButton(kLeftButton, true);
    if (flags & kLeftUp) m_session->pointerButton(kLeftButton, false);
    if (flags & kRightDown) m_session->pointerButton(kRightButton, true);
    if (flags & kRightUp) m_session->pointerButton(kRightButton, false);
    if (flags & kMiddleDown) m_session->pointerButton(kMiddleButton, true);
    if (flags & kMiddleUp) m_session->pointerButton(kMiddleButton, false);
    // A positive wheel amount turns away from the user (up); the portal's steps count down.
    if (flags & kWheel) m_session->pointerAxisDiscrete(0, -notches(qint32(data), m_wheelRemainder));
    if (flags & kHorizontalWheel) m_session->pointerAxisDiscrete(1, notches(qint32(data), m_tiltRemainder));
}

void PortalInputInjector::keybdEvent(quint8 virtualKey, quint8, quint32 flags, quintptr) {
    m_session->startForInput();
    const unsigned long keysym = LinuxInputInjector::keysymForVirtualKey(virtualKey);
    if (keysym == 0) return;
    m_session->keyboardKeysym(int(keysym), !(flags & kKeyUp));
}

}  // namespace corvanta::platform
