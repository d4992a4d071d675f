#include "window_manager_sync.h"

#include <QElapsedTimer>
#include <QThread>

#include "x11_properties.h"

namespace corvanta::platform {

bool syncWithWindowManager(Display* d, int limitMs, int fallbackMs) {
    if (!d) return false;
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    if (!windowManagerSupports(d, request)) {
        XSync(d, False);
        QThread::msleep(static_cast<unsigned long>(fallbackMs));
        return false;
    }
    const Window root = DefaultRootWindow(d);
    // A window of our own that is never shown: only the answer is wanted.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(d, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                       CWEventMask, &attributes);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(d);

    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    while (!answered && waited.elapsed() < limitMs) {
        XEvent seen;
        while (XCheckTypedWindowEvent(d, probe, PropertyNotify, &seen)) {
            if (seen.xproperty.atom == extents) answered = true;
        }
        if (!answered) QThread::msleep(1);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    // Whatever else came for the probe is of no use now.
    XEvent rest;
    while (XCheckWindowEvent(d, probe, ~0L, &rest)) {
    }
    return answered;
}

}  // namespace corvanta::platform
