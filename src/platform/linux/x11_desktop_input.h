#pragma once

#include <functional>
#include <optional>

#include <QRect>

#include "platform/desktop_input.h"
#include "platform/desktop_keys.h"
#include "x11_connection.h"

namespace corvanta::platform {

// The phone's absolute pointer positions, clicks, wheel turns and text through XTest, in this
// process. Positions are mapped through the shared display's geometry (the whole X screen when it
// is not known); the wheel keeps the fractions of notches for the next turn.
class X11DesktopInput : public DesktopInput {
public:
    // The shared display's rectangle on the X screen, or none when it is not known.
    using DisplayBounds = std::function<std::optional<QRect>()>;

    X11DesktopInput(DesktopKeys& keys, DisplayBounds bounds);

    void moveTo(double x, double y) override;
    void click(int button, double x, double y) override;
    void scroll(double dx, double dy) override;
    void typeText(const QString& text) override;

    // The pixel of `area` a fraction pair falls on; fractions outside 0 to 1 stop at the edge.
    static QPoint pixelAt(const QRect& area, double x, double y);

private:
    bool moveTo(Display* display, double x, double y);
    void turn(double notches, double& remainder, unsigned int positiveButton, unsigned int negativeButton);

    DesktopKeys& m_keys;
    DisplayBounds m_bounds;
    X11Connection m_x11;
    double m_verticalRemainder = 0;
    double m_horizontalRemainder = 0;
};

}  // namespace corvanta::platform
