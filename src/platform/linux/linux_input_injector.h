#pragma once

#include <QElapsedTimer>

#include "platform/input_injector.h"
#include "wheel_notches.h"
#include "x11_connection.h"

namespace corvanta::platform {

// The system's pointer and key calls carried out through XTest on the X11 session: relative moves,
// the buttons, the wheel as buttons 4 to 7 (whole notches of 120; the remainder waits for the next
// turn of the same gesture) and the few virtual keys the trackpad presses (volume, media, Return, Delete).
class LinuxInputInjector : public InputInjector {
public:
    void mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr extraInfo) override;
    void keybdEvent(quint8 virtualKey, quint8 scanCode, quint32 flags, quintptr extraInfo) override;

    // The X key symbol for a virtual-key code, or 0 when it has none here.
    static unsigned long keysymForVirtualKey(quint8 virtualKey);

private:
    void wheel(qint32 amount, WheelNotches& notches, unsigned int positiveButton,
               unsigned int negativeButton);

    X11Connection m_x11;
    WheelNotches m_wheel;
    WheelNotches m_tilt;
    QElapsedTimer m_clock;
};

}  // namespace corvanta::platform
