#include "portal_desktop_input.h"

#include <algorithm>
#include <cmath>

#include "portal_session.h"

namespace corvanta::platform {

namespace {

// Three wheel notches per unit of the phone's movement, against its direction, as on X11.
constexpr double kNotchesPerUnit = -3.0;
constexpr double kMostNotches = 200;
// Linux input event codes of the buttons.
constexpr int kLeftButton = 0x110;
constexpr int kRightButton = 0x111;

double fraction(double value) {
    return std::isnan(value) ? 0.5 : std::clamp(value, 0.0, 1.0);
}

// Whole notches of `notches` plus the kept remainder; the rest is kept for the next turn.
int wholeNotches(double notches, double& remainder) {
    if (std::isnan(notches)) return 0;
    const double total = std::clamp(remainder + notches, -kMostNotches, kMostNotches);
    const double whole = std::trunc(total);
    remainder = total - whole;
    return int(whole);
}

}  // namespace

PortalDesktopInput::PortalDesktopInput(PortalSession& session) : m_session(session) {}

void PortalDesktopInput::moveTo(double x, double y) {
    m_session.pointerMotionAbsolute(fraction(x), fraction(y));
}

void PortalDesktopInput::click(int button, double x, double y) {
    m_session.pointerMotionAbsolute(fraction(x), fraction(y));
    const int code = button == 1 ? kRightButton : kLeftButton;
    m_session.pointerButton(code, true);
    m_session.pointerButton(code, false);
}

void PortalDesktopInput::scroll(double dx, double dy) {
    // Notches count upwards and rightwards here; the portal's steps count downwards and rightwards.
    m_session.pointerAxisDiscrete(0, -wholeNotches(dy * kNotchesPerUnit, m_verticalRemainder));
    m_session.pointerAxisDiscrete(1, wholeNotches(dx * kNotchesPerUnit, m_horizontalRemainder));
}

int PortalDesktopInput::keysymForCharacter(char32_t character) {
    switch (character) {
        case U'\n':
        case U'\r':
            return 0xff0d;  // Return
        case U'\t':
            return 0xff09;  // Tab
        case U'\b':
            return 0xff08;  // BackSpace
        default:
            break;
    }
    if (character < 0x20 || (character >= 0x7f && character < 0xa0)) return 0;
    if (character <= 0xff) return int(character);
    if (character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff)) return 0;
    return int(0x01000000 + character);
}

void PortalDesktopInput::typeText(const QString& text) {
    for (const char32_t character : text.toUcs4()) {
        const int keysym = keysymForCharacter(character);
        if (keysym == 0) continue;
        m_session.keyboardKeysym(keysym, true);
        m_session.keyboardKeysym(keysym, false);
    }
}

}  // namespace corvanta::platform
