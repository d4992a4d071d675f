#include "damage_tracker.h"

#include <cstdlib>

#include <xcb/damage.h>

namespace corvanta::platform {

DamageTracker::DamageTracker(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) return;
    // The extension answers nothing before its version was asked.
    free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    m_firstEvent = extension->first_event;
    m_damage = xcb_generate_id(connection);
    // One notice each time the damaged area stops being empty: cheap however much is drawn.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_damage_create_checked(connection, m_damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY));
    if (error) {
        free(error);
        m_damage = 0;
    }
}

DamageTracker::~DamageTracker() {
    if (m_damage) xcb_damage_destroy(m_connection, m_damage);
}

bool DamageTracker::take(const xcb_generic_event_t* event) {
    if (!m_damage || (event->response_type & 0x7F) != m_firstEvent + XCB_DAMAGE_NOTIFY) return false;
    m_damaged = true;
    return true;
}

bool DamageTracker::takeDamage() {
    if (!m_damage) return true;
    readEvents();
    if (!m_damaged) return false;
    m_damaged = false;
    // Cleared before the grab: what is drawn while the grab runs is noticed for the next one.
    xcb_damage_subtract(m_connection, m_damage, XCB_NONE, XCB_NONE);
    xcb_flush(m_connection);
    return true;
}

}  // namespace corvanta::platform
