#pragma once

#include "platform/desktop_input.h"

namespace corvanta::platform {

class PortalSession;

// The phone's absolute pointer positions, clicks, wheel turns and text through the remote-desktop
// portal of a Wayland session, placed on the screen the user shared. Typed text goes as key symbols;
// the compositor types those its keyboard layout has. The wheel keeps the fractions of notches for
// the next turn.
class PortalDesktopInput : public DesktopInput {
public:
    explicit PortalDesktopInput(PortalSession& session);

    void moveTo(double x, double y) override;
    void click(int button, double x, double y) override;
    void scroll(double dx, double dy) override;
    void typeText(const QString& text) override;

    // The key symbol that types `character`: Latin-1 as itself, control characters as their keys,
    // the rest of Unicode as 0x01000000 + its code point; 0 for characters that type nothing.
    static int keysymForCharacter(char32_t character);

private:
    PortalSession& m_session;
    double m_verticalRemainder = 0;
    double m_horizontalRemainder = 0;
};

}  // namespace corvanta::platform
