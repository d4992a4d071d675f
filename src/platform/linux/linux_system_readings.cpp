#include "linux_system_readings.h"

#include <X11/Xlib.h>

#include "window_app_names.h"
#include "x11_properties.h"

namespace corvanta::platform {

LinuxSystemReadings::LinuxSystemReadings(ProcLiveValues values) : m_values(std::move(values)) {}

std::optional<QString> LinuxSystemReadings::foregroundApp() {
    const QStringList names = foregroundAppNames();
    if (names.isEmpty()) return std::nullopt;
    return names.first();
}

QStringList LinuxSystemReadings::foregroundAppNames() {
    Display* d = m_x11.display();
    if (!d) return {};
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    const std::optional<unsigned long> window = cardinalProperty(d, DefaultRootWindow(d), active);
    if (!window || *window == 0) return {};
    // A window that closed meanwhile makes the requests fail; that must not end the program.
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const auto text = [&](const char* atom) {
        return textProperty(d, Window(*window), XInternAtom(d, atom, False)).value_or(QByteArray());
    };
    WindowFacts facts;
    if (const auto pid = cardinalProperty(d, Window(*window), XInternAtom(d, "_NET_WM_PID", False)))
        facts.pid = qint64(*pid);
    const QList<QByteArray> wmClass = text("WM_CLASS").split('\0');
    facts.instanceName = QString::fromUtf8(wmClass.value(0));
    facts.className = QString::fromUtf8(wmClass.value(1));
    facts.applicationId = QString::fromUtf8(text("_GTK_APPLICATION_ID"));
    facts.desktopFile = QString::fromUtf8(text("_KDE_NET_WM_DESKTOP_FILE"));
    XSync(d, False);
    XSetErrorHandler(previous);
    return windowAppNames(facts);
}

}  // namespace corvanta::platform
