#include "x11_screenshot.h"

#include <cstdlib>
#include <memory>

#include <QImage>

#include <xcb/xcb.h>

#include "randr_displays.h"
#include "x11_connection.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

std::optional<QString> saveX11Screenshot(const QString& path) {
    if (const std::optional<QString> problem = X11Connection::sessionProblem()) return problem;
    QRect area;
    for (const X11Monitor& monitor : listX11Monitors()) {
        if (monitor.primary) area = monitor.geometry;
    }
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, &screenNumber), xcb_disconnect);
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c)) return u"cannot connect to the X server"_s;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return u"the X server has no such screen"_s;
    const xcb_screen_t* screen = screens.data;
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return u"the screen's depth is not 24 or 32 bits"_s;
    area = area.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (area.isEmpty()) area = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);

    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), ~0U),
            nullptr),
        &std::free);
    if (!image) return u"the screen could not be grabbed"_s;
    const qsizetype stride = qsizetype(area.width()) * 4;
    if (xcb_get_image_data_length(image.get()) < stride * area.height())
        return u"the screen could not be grabbed"_s;
    // B, G, R, X in memory is what QImage calls RGB32 on this byte order.
    const QImage picture(xcb_get_image_data(image.get()), area.width(), area.height(), stride,
                         QImage::Format_RGB32);
    if (!picture.save(path, "PNG")) return u"cannot write "_s + path;
    return std::nullopt;
}

}  // namespace corvanta::platform
