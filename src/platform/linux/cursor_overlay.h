#pragma once

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

namespace corvanta::platform {

// The pointer as the X server shows it (XFIXES cursor image), drawn into grabbed pictures: a grab
// of the screen never has the pointer in it.
class CursorOverlay {
public:
    explicit CursorOverlay(xcb_connection_t* connection);

    bool available() const { return m_available; }
    // Asks where the pointer is and how it looks; true when either changed since the last call.
    bool update();
    // Blends the pointer into B, G, R, X pixels of a picture whose top-left corner lies at
    // (originX, originY) on the screen; the part outside the picture is left out.
    void drawOnto(uint8_t* pixels, int width, int height, int stride, int originX, int originY) const;

    int x() const { return m_x; }
    int y() const { return m_y; }

private:
    xcb_connection_t* m_connection;
    bool m_available = false;
    bool m_known = false;
    int m_x = 0, m_y = 0;  // the pointer's top-left corner on the screen (hot spot taken off)
    int m_width = 0, m_height = 0;
    uint32_t m_serial = 0;
    std::vector<uint32_t> m_image;  // premultiplied A, R, G, B
};

}  // namespace corvanta::platform
