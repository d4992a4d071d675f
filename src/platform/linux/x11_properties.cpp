#include "x11_properties.h"

#include <X11/Xatom.h>

namespace corvanta::platform {

namespace {

// Owns what XGetWindowProperty hands back.
struct Property {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    ~Property() {
        if (data) XFree(data);
    }
};

bool read(Display* display, Window window, Atom property, long maxLength, Property& out) {
    unsigned long remaining = 0;
    return XGetWindowProperty(display, window, property, 0, maxLength, False, AnyPropertyType, &out.type,
                              &out.format, &out.count, &remaining, &out.data) == Success &&
           out.data != nullptr;
}

}  // namespace

std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property) {
    Property value;
    if (!read(display, window, property, 1, value) || value.format != 32 || value.count < 1)
        return std::nullopt;
    return reinterpret_cast<unsigned long*>(value.data)[0];
}

std::optional<QByteArray> textProperty(Display* display, Window window, Atom property) {
    Property value;
    if (!read(display, window, property, 4096, value) || value.format != 8) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(value.data), qsizetype(value.count));
}

QList<unsigned long> windowListProperty(Display* display, Window window, Atom property) {
    Property value;
    if (!read(display, window, property, 16384, value) || value.format != 32) return {};
    const auto* windows = reinterpret_cast<unsigned long*>(value.data);
    return QList<unsigned long>(windows, windows + value.count);
}

bool windowManagerSupports(Display* display, Atom hint) {
    Property value;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    if (!read(display, DefaultRootWindow(display), supported, 4096, value) || value.format != 32)
        return false;
    const auto* atoms = reinterpret_cast<unsigned long*>(value.data);
    for (unsigned long i = 0; i < value.count; ++i) {
        if (atoms[i] == hint) return true;
    }
    return false;
}

}  // namespace corvanta::platform
