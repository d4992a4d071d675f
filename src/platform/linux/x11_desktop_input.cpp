#include "x11_desktop_input.h"

#include <algorithm>
#include <cmath>

#include <QDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace corvanta::platform {

namespace {

// Three wheel notches per unit of the phone's movement, against its direction, as on Windows.
constexpr double kNotchesPerUnit = -3.0;
constexpr double kMostNotches = 200;

double fraction(double value) {
    if (std::isnan(value)) return 0.5;
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

X11DesktopInput::X11DesktopInput(DesktopKeys& keys, DisplayBounds bounds)
    : m_keys(keys), m_bounds(std::move(bounds)) {}

QPoint X11DesktopInput::pixelAt(const QRect& area, double x, double y) {
    const int px = std::min(area.width() - 1, int(std::floor(fraction(x) * area.width())));
    const int py = std::min(area.height() - 1, int(std::floor(fraction(y) * area.height())));
    return area.topLeft() + QPoint(std::max(0, px), std::max(0, py));
}

bool X11DesktopInput::moveTo(Display* d, double x, double y) {
    std::optional<QRect> area = m_bounds ? m_bounds() : std::nullopt;
    if (!area || area->isEmpty())
        area = QRect(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
    const QPoint pixel = pixelAt(*area, x, y);
    return XTestFakeMotionEvent(d, -1, pixel.x(), pixel.y(), CurrentTime);
}

void X11DesktopInput::moveTo(double x, double y) {
    Display* d = m_x11.display();
    if (!d) return;
    moveTo(d, x, y);
    XFlush(d);
}

void X11DesktopInput::click(int button, double x, double y) {
    Display* d = m_x11.display();
    if (!d) return;
    moveTo(d, x, y);
    const unsigned int number = button == 1 ? 3 : 1;
    XTestFakeButtonEvent(d, number, True, CurrentTime);
    XTestFakeButtonEvent(d, number, False, CurrentTime);
    XFlush(d);
}

void X11DesktopInput::turn(double notches, double& remainder, unsigned int positiveButton,
                           unsigned int negativeButton) {
    Display* d = m_x11.display();
    if (std::isnan(notches)) return;
    const double total = std::clamp(remainder + notches, -kMostNotches, kMostNotches);
    const double whole = std::trunc(total);
    remainder = total - whole;
    const unsigned int number = whole > 0 ? positiveButton : negativeButton;
    for (int i = 0; i < int(std::fabs(whole)); ++i) {
        XTestFakeButtonEvent(d, number, True, CurrentTime);
        XTestFakeButtonEvent(d, number, False, CurrentTime);
    }
}

void X11DesktopInput::scroll(double dx, double dy) {
    Display* d = m_x11.display();
    if (!d) return;
    turn(dy * kNotchesPerUnit, m_verticalRemainder, 4, 5);
    turn(dx * kNotchesPerUnit, m_horizontalRemainder, 7, 6);
    XFlush(d);
}

namespace {

// The phone gets no answer to its typing; a failure is said in the log.
QCoro::Task<> typeAndLog(DesktopKeys& keys, QString text) {
    if (const std::optional<QString> problem = co_await keys.typeText(std::move(text)))
        qWarning().noquote() << *problem;
}

}  // namespace

void X11DesktopInput::typeText(const QString& text) {
    typeAndLog(m_keys, text);
}

}  // namespace corvanta::platform
