#pragma once

#include <QString>

namespace corvanta::platform {

// Pointer positions, clicks, wheel turns and typed text from the phone, placed on the shared display.
// Positions are fractions (0 to 1) of that display. Calls never block for long and report nothing:
// input that cannot be delivered is dropped (and said once in the log).
class DesktopInput {
public:
    virtual ~DesktopInput() = default;

    virtual void moveTo(double x, double y) = 0;
    // `button` 1 is the right button, anything else the left one.
    virtual void click(int button, double x, double y) = 0;
    // Wheel steps as the phone sends them; positive `dy` scrolls the content up.
    virtual void scroll(double dx, double dy) = 0;
    virtual void typeText(const QString& text) = 0;
};

}  // namespace corvanta::platform
