#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <xcb/xcb.h>

namespace corvanta::platform {

// Copies a rectangle of the X screen into memory: through a shared-memory segment (MIT-SHM) when
// the server offers it, else through the ordinary image request. Pixels are 32-bit B, G, R, X.
class ShmScreenGrabber {
public:
    ShmScreenGrabber() = default;
    ~ShmScreenGrabber();
    ShmScreenGrabber(const ShmScreenGrabber&) = delete;
    ShmScreenGrabber& operator=(const ShmScreenGrabber&) = delete;

    // Connects to the X server and prepares for grabs of this rectangle; the error text on failure.
    std::optional<std::string> open(int x, int y, int width, int height);

    // Grabs the rectangle; null when the grab failed. The pixels stay valid until the next grab.
    const uint8_t* grab();
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_width * 4; }
    // The grabbed rectangle's top-left corner on the screen (kept inside the screen).
    int x() const { return m_x; }
    int y() const { return m_y; }
    // The connection the grabs go through, for the notices of the same server.
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

private:
    const uint8_t* grabWithoutShm();

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_shmId = -1;
    uint8_t* m_shm = nullptr;
    uint32_t m_segment = 0;
    uint8_t* m_copy = nullptr;  // the last grab without shared memory
};

}  // namespace corvanta::platform
