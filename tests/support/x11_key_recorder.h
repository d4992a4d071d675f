#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "x11_session.h"

// A focused window on a connection of its own that reads its keys as a program does: in order, as
// they come, with the keyboard mapping refreshed on every notice, and answering the window manager's
// pings (_NET_WM_PING) once it has read what came before. Its events are read by the event loop.
class X11KeyRecorder : public QObject {
public:
    explicit X11KeyRecorder(X11Session& session) {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        // As a program that takes keys does at its start: the keyboard extension in use and the
        // mapping read, so the server tells of every change from now on.
        int major = XkbMajorVersion, minor = XkbMinorVersion;
        XkbUseExtension(display, &major, &minor);
        XKeysymToKeycode(display, XK_a);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 400, 300, 0, 0, 0xFFFFFF);
        XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
        Atom protocols[] = {XInternAtom(display, "_NET_WM_PING", False)};
        XSetWMProtocols(display, window, protocols, 1);
        XStoreName(display, window, "Key recorder");
        XMapRaised(display, window);
        XSync(display, False);
        m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &X11KeyRecorder::pump);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &X11KeyRecorder::pump);
        m_timer.start();
        focused = session.activate(window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    ~X11KeyRecorder() override {
        if (display) XCloseDisplay(display);
    }

    void pump() {
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
            } else if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                       Atom(event.xclient.data.l[0]) == ping) {
                const Window root = DefaultRootWindow(display);
                event.xclient.window = root;
                XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
                XFlush(display);
                ++pings;
            } else if (event.type == KeyPress) {
                char bytes[16];
                KeySym sym = NoSymbol;
                XLookupString(&event.xkey, bytes, sizeof bytes, &sym, nullptr);
                text += textOf(sym);
            }
        }
    }

    static QString textOf(KeySym sym) {
        if (sym == XK_Return) return QStringLiteral("\n");
        if (sym >= 0x20 && sym < 0x100) return QString(QChar(char16_t(sym)));
        if (sym >= 0x01000100 && sym <= 0x0110FFFF) {
            const char32_t c = char32_t(sym - 0x01000000);
            return QString::fromUcs4(&c, 1);
        }
        if (sym == XK_Shift_L || sym == XK_Control_L) return {};
        if (sym == NoSymbol) return QStringLiteral("<none>");
        return QStringLiteral("<%1>").arg(QString::fromLatin1(XKeysymToString(sym)));
    }

    Display* display = nullptr;
    Window window = 0;
    bool focused = false;
    QString text;
    int pings = 0;

private:
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_timer;
};
