#pragma once

#include <memory>

#include <QByteArray>
#include <QColor>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// A virtual X display of our own (Xvfb, which has XTest) with openbox managing it, so the window
// manager's hints (_NET_ACTIVE_WINDOW, _NET_WM_PID) are there as on a desktop. DISPLAY points at it
// while the session lives. Tests skip when Xvfb or openbox is not installed.
class X11Session {
public:
    // The display DISPLAY names, as it is: no server or window manager of the session's own.
    struct Joined {};
    explicit X11Session(Joined) {
        m_previousDisplay = qgetenv("DISPLAY");
        m_previousSession = qgetenv("XDG_SESSION_TYPE");
        display = XOpenDisplay(nullptr);
        if (!display) m_problem = "cannot open the display " + m_previousDisplay;
    }

    X11Session(int width = 1280, int height = 720) {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            m_problem = "Xvfb and openbox are needed";
            return;
        }
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display number and writes it to standard output.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        if (!QTest::qWaitFor([&] { return m_server.canReadLine(); }, 15000)) {
            m_problem = "Xvfb did not start";
            return;
        }
        m_previousDisplay = qgetenv("DISPLAY");
        m_previousSession = qgetenv("XDG_SESSION_TYPE");
        qputenv("DISPLAY", ":" + m_server.readLine().trimmed());
        qputenv("XDG_SESSION_TYPE", "x11");
        display = XOpenDisplay(nullptr);
        if (!display) {
            m_problem = "cannot open the virtual display";
            return;
        }
        m_windowManager.setProgram(QStringLiteral("openbox"));
        m_windowManager.setArguments({QStringLiteral("--sm-disable")});
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.setStandardErrorFile(QProcess::nullDevice());
        m_windowManager.start();
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        if (!QTest::qWaitFor([&] { return hasProperty(DefaultRootWindow(display), check); }, 15000))
            m_problem = "openbox did not start";
    }

    ~X11Session() {
        if (display) XCloseDisplay(display);
        for (QProcess* process : {&m_windowManager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(3000);
        }
        qputenv("DISPLAY", m_previousDisplay);
        qputenv("XDG_SESSION_TYPE", m_previousSession);
    }

    // Why the session is not usable; empty when it is.
    QByteArray problem() const { return m_problem; }

    bool hasProperty(Window window, Atom property) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type,
                                              &format, &count, &remaining, &data) == Success &&
                           data && count > 0;
        if (data) XFree(data);
        return found;
    }

    // A window painted in one colour per horizontal band, at a fixed place: override-redirect keeps
    // the window manager from moving or framing it.
    Window paintedWindow(const QRect& area, const QList<QColor>& bands) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0;
        const Window window =
            XCreateWindow(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                          unsigned(area.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
        XSelectInput(display, window, ExposureMask);
        XMapRaised(display, window);
        XSync(display, False);
        const GC gc = XCreateGC(display, window, 0, nullptr);
        const int bandWidth = area.width() / int(bands.size());
        for (int i = 0; i < bands.size(); ++i) {
            XSetForeground(display, gc, bands[i].rgb() & 0xFFFFFF);
            XFillRectangle(display, window, gc, i * bandWidth, 0, unsigned(bandWidth),
                           unsigned(area.height()));
        }
        XFreeGC(display, gc);
        XSync(display, False);
        return window;
    }

    // An ordinary managed window that takes keys and pointer events; `pid` goes into _NET_WM_PID.
    Window inputWindow(const QString& title, qint64 pid) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 400, 300, 0, 0, 0xFFFFFF);
        XSelectInput(display, window, KeyPressMask | ButtonPressMask | StructureNotifyMask);
        const QByteArray name = title.toUtf8();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name.constData()), int(name.size()));
        const unsigned long pidValue = static_cast<unsigned long>(pid);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pidValue), 1);
        XMapRaised(display, window);
        XSync(display, False);
        return window;
    }

    // Asks the window manager to make the window the active one and waits until it says so. With no
    // window manager on the display, gives the window the input focus itself.
    bool activate(Window window) {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        if (!hasProperty(DefaultRootWindow(display), check)) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            return inputFocus() == window;
        }
        const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        return QTest::qWaitFor(
            [&] {
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = window;
                event.xclient.message_type = active;
                event.xclient.format = 32;
                event.xclient.data.l[0] = 2;
                XSendEvent(display, DefaultRootWindow(display), False,
                           SubstructureRedirectMask | SubstructureNotifyMask, &event);
                XSync(display, False);
                QTest::qWait(50);
                return activeWindow() == window;
            },
            10000);
    }

    Window activeWindow() const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        Window window = 0;
        if (XGetWindowProperty(display, DefaultRootWindow(display),
                               XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &remaining, &data) == Success &&
            data && count == 1)
            window = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return window;
    }

    Window inputFocus() const {
        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus(display, &focus, &revertTo);
        return focus;
    }

    // Where the window's middle is on the screen (the window manager places windows where it likes).
    QPoint middleOf(Window window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return {x + attributes.width / 2, y + attributes.height / 2};
    }

    QPoint pointer() const {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
        return {x, y};
    }

    // The events of a window that arrived so far.
    QList<XEvent> events(Window window, long mask) {
        XSync(display, False);
        QList<XEvent> found;
        XEvent event;
        while (XCheckWindowEvent(display, window, mask, &event)) found.append(event);
        return found;
    }

    Display* display = nullptr;

private:
    QProcess m_server;
    QProcess m_windowManager;
    QByteArray m_problem;
    QByteArray m_previousDisplay;
    QByteArray m_previousSession;
};
