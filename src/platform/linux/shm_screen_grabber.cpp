#include "shm_screen_grabber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace corvanta::platform {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}

}  // namespace

ShmScreenGrabber::~ShmScreenGrabber() {
    if (m_connection && m_segment) xcb_shm_detach(m_connection, m_segment);
    if (m_shm) shmdt(m_shm);
    std::free(m_copy);
    if (m_connection) xcb_disconnect(m_connection);
}

std::optional<std::string> ShmScreenGrabber::open(int x, int y, int width, int height) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) return "cannot connect to the X server";
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return "the X server has no such screen";
    const xcb_screen_t* screen = screens.data;
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return "the X screen's depth is not 24 or 32 bits";
    m_root = screen->root;
    // The rectangle is kept inside the screen, so a monitor that just changed cannot fail every grab.
    m_x = std::max(0, x);
    m_y = std::max(0, y);
    m_width = std::min<int>(width, screen->width_in_pixels - m_x);
    m_height = std::min<int>(height, screen->height_in_pixels - m_y);
    if (m_width <= 0 || m_height <= 0) return "the display lies outside the X screen";

    const auto version =
        reply(xcb_shm_query_version_reply(m_connection, xcb_shm_query_version(m_connection), nullptr));
    if (!version) return std::nullopt;  // no shared memory: the ordinary request serves
    const size_t size = size_t(m_width) * size_t(m_height) * 4;
    m_shmId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (m_shmId < 0) return std::nullopt;
    m_shm = static_cast<uint8_t*>(shmat(m_shmId, nullptr, 0));
    if (m_shm == reinterpret_cast<uint8_t*>(-1)) {
        m_shm = nullptr;
        shmctl(m_shmId, IPC_RMID, nullptr);
        return std::nullopt;
    }
    m_segment = xcb_generate_id(m_connection);
    const xcb_void_cookie_t attached = xcb_shm_attach_checked(m_connection, m_segment, uint32_t(m_shmId), 0);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(m_connection, attached), &std::free);
    // Marked for removal at once: the segment goes away with the last process that has it attached.
    shmctl(m_shmId, IPC_RMID, nullptr);
    if (error) {
        m_segment = 0;
        shmdt(m_shm);
        m_shm = nullptr;
    }
    return std::nullopt;
}

const uint8_t* ShmScreenGrabber::grab() {
    if (!m_shm) return grabWithoutShm();
    const auto image = reply(xcb_shm_get_image_reply(
        m_connection,
        xcb_shm_get_image(m_connection, m_root, int16_t(m_x), int16_t(m_y), uint16_t(m_width),
                          uint16_t(m_height), ~0U, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0),
        nullptr));
    return image ? m_shm : nullptr;
}

const uint8_t* ShmScreenGrabber::grabWithoutShm() {
    const auto image =
        reply(xcb_get_image_reply(m_connection,
                                  xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(m_x),
                                                int16_t(m_y), uint16_t(m_width), uint16_t(m_height), ~0U),
                                  nullptr));
    if (!image) return nullptr;
    const size_t size = size_t(m_width) * size_t(m_height) * 4;
    if (size_t(xcb_get_image_data_length(image.get())) < size) return nullptr;
    if (!m_copy) m_copy = static_cast<uint8_t*>(std::malloc(size));
    if (!m_copy) return nullptr;
    std::memcpy(m_copy, xcb_get_image_data(image.get()), size);
    return m_copy;
}

}  // namespace corvanta::platform
