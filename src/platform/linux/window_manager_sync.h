#pragma once

#include <X11/Xlib.h>

namespace corvanta::platform {

// Waits until the window manager has handled every event the server sent it so far: it is asked for
// a window's frame extents (_NET_REQUEST_FRAME_EXTENTS), which it answers only after what came
// before. A key combination its switcher reacts to (Alt+Tab) must not let go of the modifier before
// that, or the release goes to the application and the switcher stays open. Without a window manager
// that answers, it waits `fallbackMs` instead; never longer than `limitMs`. True when it answered.
bool syncWithWindowManager(Display* display, int limitMs = 250, int fallbackMs = 50);

}  // namespace corvanta::platform
