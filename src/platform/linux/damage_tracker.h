#pragma once

#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

namespace corvanta::platform {

// Tells whether anything was drawn on the X screen since the last look, through the DAMAGE
// extension on the root window. Without the extension every look says "changed", so the caller
// grabs and compares instead.
class DamageTracker {
public:
    DamageTracker(xcb_connection_t* connection, xcb_window_t root);
    ~DamageTracker();
    DamageTracker(const DamageTracker&) = delete;
    DamageTracker& operator=(const DamageTracker&) = delete;

    bool available() const { return m_damage != 0; }
    // Reads the events that arrived. Notices of other extensions are left to `other`.
    template <typename Other>
    void readEvents(Other&& other) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if (!take(event)) other(event);
            std::free(event);
        }
    }
    void readEvents() {
        readEvents([](xcb_generic_event_t*) {});
    }
    // True once after the screen was drawn on; the damage is cleared, so drawing from now on counts
    // for the next call. Call it right before grabbing.
    bool takeDamage();

private:
    bool take(const xcb_generic_event_t* event);

    xcb_connection_t* m_connection;
    uint32_t m_damage = 0;
    uint8_t m_firstEvent = 0;
    bool m_damaged = true;  // the first look grabs
};

}  // namespace corvanta::platform
