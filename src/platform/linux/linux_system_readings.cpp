#include "linux_system_readings.h"

#include <X11/Xlib.h>

#include "x11_properties.h"

namespace corvanta::platform {

LinuxSystemReadings::LinuxSystemReadings(ProcLiveValues values) : m_values(std::move(values)) {}

std::optional<QString> LinuxSystemReadings::foregroundApp() {
    Display* d = m_x11.display();
    if (!d) return std::nullopt;
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const std::optional<unsigned long> window = cardinalProperty(d, DefaultRootWindow(d), active);
    if (!window || *window == 0) return std::nullopt;
    // A window that closed meanwhile makes the request fail; that must not end the program.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const std::optional<unsigned long> pid = cardinalProperty(d, Window(*window), pidAtom);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!pid) return std::nullopt;
    return m_values.processName(qint64(*pid));
}

}  // namespace corvanta::platform
