#include "cursor_overlay.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/xfixes.h>

namespace corvanta::platform {

CursorOverlay::CursorOverlay(xcb_connection_t* connection) : m_connection(connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present) return;
    std::unique_ptr<xcb_xfixes_query_version_reply_t, decltype(&std::free)> version(
        xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr),
        &std::free);
    m_available = version && version->major_version >= 1;
}

bool CursorOverlay::update() {
    if (!m_available) return false;
    std::unique_ptr<xcb_xfixes_get_cursor_image_reply_t, decltype(&std::free)> reply(
        xcb_xfixes_get_cursor_image_reply(m_connection, xcb_xfixes_get_cursor_image(m_connection), nullptr),
        &std::free);
    if (!reply) return false;
    const int x = reply->x - reply->xhot;
    const int y = reply->y - reply->yhot;
    const bool changed = !m_known || x != m_x || y != m_y || reply->cursor_serial != m_serial;
    m_known = true;
    if (!changed) return false;
    m_x = x;
    m_y = y;
    if (reply->cursor_serial != m_serial || m_image.empty()) {
        m_serial = reply->cursor_serial;
        m_width = reply->width;
        m_height = reply->height;
        const uint32_t* image = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
        const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
        m_image.assign(image, image + std::min(count, m_width * m_height));
        if (int(m_image.size()) < m_width * m_height) m_height = int(m_image.size()) / std::max(1, m_width);
    }
    return true;
}

void CursorOverlay::drawOnto(uint8_t* pixels, int width, int height, int stride, int originX,
                             int originY) const {
    if (!m_known || m_image.empty()) return;
    const int left = m_x - originX;
    const int top = m_y - originY;
    for (int row = std::max(0, -top); row < m_height && top + row < height; ++row) {
        uint8_t* line = pixels + size_t(top + row) * size_t(stride);
        for (int column = std::max(0, -left); column < m_width && left + column < width; ++column) {
            const uint32_t argb = m_image[size_t(row) * size_t(m_width) + size_t(column)];
            const uint32_t alpha = argb >> 24;
            if (alpha == 0) continue;
            uint8_t* pixel = line + size_t(left + column) * 4;
            // Premultiplied source over the screen: out = source + screen × (1 − alpha).
            const uint32_t keep = 255 - alpha;
            pixel[0] = uint8_t((argb & 0xFF) + (pixel[0] * keep + 127) / 255);
            pixel[1] = uint8_t(((argb >> 8) & 0xFF) + (pixel[1] * keep + 127) / 255);
            pixel[2] = uint8_t(((argb >> 16) & 0xFF) + (pixel[2] * keep + 127) / 255);
        }
    }
}

}  // namespace corvanta::platform
