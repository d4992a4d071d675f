#pragma once

#include <optional>

#include <QByteArray>
#include <QList>

#include <X11/Xlib.h>

// Reading window properties the window manager keeps (EWMH).
namespace corvanta::platform {

// The first value of a CARDINAL or WINDOW property.
std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property);
// A UTF8_STRING (or STRING) property.
std::optional<QByteArray> textProperty(Display* display, Window window, Atom property);
// A list of windows (WINDOW[] property such as _NET_CLIENT_LIST).
QList<unsigned long> windowListProperty(Display* display, Window window, Atom property);
// Whether the window manager lists the hint in _NET_SUPPORTED.
bool windowManagerSupports(Display* display, Atom hint);

}  // namespace corvanta::platform
