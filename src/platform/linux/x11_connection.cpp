#include "x11_connection.h"

#include <QDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

const QString X11Connection::kNeedsX11 = u"Screen sharing and remote input need an X11 session"_s;

X11Connection::~X11Connection() {
    if (m_display) XCloseDisplay(m_display);
}

std::optional<QString> X11Connection::sessionProblem() {
    // Under Wayland an X server may still run for older programs, but it sees only their windows
    // and cannot move the real pointer, so it is not used.
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland"_s, Qt::CaseInsensitive) == 0)
        return kNeedsX11 + u" (this session runs Wayland)"_s;
    if (qEnvironmentVariable("DISPLAY").isEmpty()) return kNeedsX11 + u" (no X display is set)"_s;
    return std::nullopt;
}

Display* X11Connection::display() {
    if (m_tried) return m_display;
    m_tried = true;
    if (const std::optional<QString> problem = sessionProblem()) {
        m_problem = *problem;
    } else if (Display* display = XOpenDisplay(nullptr); !display) {
        m_problem = kNeedsX11 + u" (cannot open display %1)"_s.arg(qEnvironmentVariable("DISPLAY"));
    } else {
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            XCloseDisplay(display);
            m_problem = u"The X server has no XTest extension, so input cannot be injected"_s;
        } else {
            m_display = display;
        }
    }
    if (!m_problem.isEmpty()) qWarning().noquote() << m_problem;
    return m_display;
}

}  // namespace corvanta::platform
