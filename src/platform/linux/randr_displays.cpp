#include "randr_displays.h"

#include <cstdlib>
#include <memory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

QJsonObject X11Monitor::toJson() const {
    return QJsonObject{{u"id"_s, id},
                       {u"name"_s, name},
                       {u"width"_s, geometry.width()},
                       {u"height"_s, geometry.height()},
                       {u"x"_s, geometry.x()},
                       {u"y"_s, geometry.y()},
                       {u"isMain"_s, primary}};
}

QList<X11Monitor> listX11Monitors() {
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, &screenNumber), xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return {};
    xcb_connection_t* c = connection.get();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return {};
    const xcb_screen_t* screen = screens.data;

    QList<X11Monitor> monitors;
    const xcb_randr_get_monitors_cookie_t cookie = xcb_randr_get_monitors(c, screen->root, 1);
    std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> reply(
        xcb_randr_get_monitors_reply(c, cookie, nullptr), &std::free);
    if (reply) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
             xcb_randr_monitor_info_next(&it)) {
            const xcb_randr_monitor_info_t* info = it.data;
            X11Monitor monitor;
            monitor.id = int(monitors.size()) + 1;
            monitor.geometry = QRect(info->x, info->y, info->width, info->height);
            monitor.primary = info->primary;
            std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
                xcb_get_atom_name_reply(c, xcb_get_atom_name(c, info->name), nullptr), &std::free);
            monitor.name = name ? QString::fromUtf8(xcb_get_atom_name_name(name.get()),
                                                    xcb_get_atom_name_name_length(name.get()))
                                : u"Display %1"_s.arg(monitor.id);
            monitors.append(monitor);
        }
    }
    if (monitors.isEmpty()) {
        monitors.append(X11Monitor{1, u"Display 1"_s,
                                   QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), true});
    }
    // Without a primary monitor the first one is the main one.
    bool anyPrimary = false;
    for (const X11Monitor& monitor : monitors) anyPrimary = anyPrimary || monitor.primary;
    if (!anyPrimary) monitors.first().primary = true;
    return monitors;
}

std::optional<X11Monitor> findX11Monitor(const QList<X11Monitor>& monitors, int id) {
    for (const X11Monitor& monitor : monitors) {
        if (monitor.id == id) return monitor;
    }
    if (monitors.isEmpty()) return std::nullopt;
    return monitors.first();
}

}  // namespace corvanta::platform
