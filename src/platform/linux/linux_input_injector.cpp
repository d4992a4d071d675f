#include "linux_input_injector.h"

#include <cstdlib>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace corvanta::platform {

using namespace injector_flags;

unsigned long LinuxInputInjector::keysymForVirtualKey(quint8 virtualKey) {
    switch (virtualKey) {
        case 0x0D:
            return XK_Return;
        case 0x2E:
            return XK_Delete;
        case 0x08:
            return XK_BackSpace;
        case 0x09:
            return XK_Tab;
        case 0x1B:
            return XK_Escape;
        case 0x25:
            return XK_Left;
        case 0x26:
            return XK_Up;
        case 0x27:
            return XK_Right;
        case 0x28:
            return XK_Down;
        case 0x10:
            return XK_Shift_L;
        case 0x11:
            return XK_Control_L;
        case 0x12:
            return XK_Alt_L;
        case 0x5B:
            return XK_Super_L;
        case 0xAD:
            return XF86XK_AudioMute;
        case 0xAE:
            return XF86XK_AudioLowerVolume;
        case 0xAF:
            return XF86XK_AudioRaiseVolume;
        case 0xB0:
            return XF86XK_AudioNext;
        case 0xB1:
            return XF86XK_AudioPrev;
        case 0xB3:
            return XF86XK_AudioPlay;
        default:
            break;
    }
    // Letters and digits are their own codes.
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey + ((virtualKey >= 'A') ? 0x20 : 0);
    return NoSymbol;
}

void LinuxInputInjector::mouseEvent(quint32 flags, quint32 dx, quint32 dy, quint32 data, quintptr) {
    Display* d = m_x11.display();
    if (!d) return;
    if (flags & kMove) {
        if (flags & kAbsolute) {
            // 0 to 65535 across the first screen.
            const int width = DisplayWidth(d, DefaultScreen(d));
            const int height = DisplayHeight(d, DefaultScreen(d));
            XTestFakeMotionEvent(d, -1, int(qint64(dx) * (width - 1) / 65535),
                                 int(qint64(dy) * (height - 1) / 65535), CurrentTime);
        } else {
            XTestFakeRelativeMotionEvent(d, qint32(dx), qint32(dy), CurrentTime);
        }
    }
    const auto button = [d](unsigned int number, bool down) {
        XTestFakeButtonEvent(d, number, down, CurrentTime);
    };
    if (flags & kLeftDown) button(1, true);
    if (flags & kLeftUp) button(1, false);
    if (flags & kRightDown) button(3, true);
    if (flags & kRightUp) button(3, false);
    if (flags & kMiddleDown) button(2, true);
    if (flags & kMiddleUp) button(2, false);
    if (flags & kWheel) wheel(qint32(data), m_wheel, 4, 5);
    if (flags & kHorizontalWheel) wheel(qint32(data), m_tilt, 7, 6);
    XFlush(d);
}

void LinuxInputInjector::wheel(qint32 amount, WheelNotches& notches, unsigned int positiveButton,
                               unsigned int negativeButton) {
    Display* d = m_x11.display();
    if (!m_clock.isValid()) m_clock.start();
    const qint64 turns = notches.take(amount, m_clock.elapsed());
    const unsigned int buttonNumber = turns > 0 ? positiveButton : negativeButton;
    for (qint64 i = 0; i < std::llabs(turns); ++i) {
        XTestFakeButtonEvent(d, buttonNumber, True, CurrentTime);
        XTestFakeButtonEvent(d, buttonNumber, False, CurrentTime);
    }
}

void LinuxInputInjector::keybdEvent(quint8 virtualKey, quint8, quint32 flags, quintptr) {
    Display* d = m_x11.display();
    if (!d) return;
    const KeySym keysym = keysymForVirtualKey(virtualKey);
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(d, keysym);
    if (code == 0) return;
    XTestFakeKeyEvent(d, code, (flags & kKeyUp) ? False : True, CurrentTime);
    XFlush(d);
}

}  // namespace corvanta::platform
