#pragma once

#include <QSize>

class QQmlApplicationEngine;
class QQuickWindow;

namespace corvanta {

class AppStore;
class PhoneDevice;

// The program's one window, built the same way wherever it is shown: by the two programs, the
// screens tool and the tests that look at what users see. Its theme, palette and fonts are set by
// the root component, so anything shown outside it would not look like the program.
struct RootWindow {
    // Loads the root component into `engine` for the store (and, in the phone role, the device);
    // null when the component could not be built. The window is not shown yet.
    static QQuickWindow* load(QQmlApplicationEngine& engine, AppStore& store, PhoneDevice* device);
    // The size a window opens at on a screen whose free area (without panels and docks) is
    // `available`, and how small it may get there. The companion takes most of a large screen,
    // so the mock-up, the catalog and the inspector all have room; it never opens larger than
    // the screen. An empty `available` stands for a screen with just enough room.
    static QSize initialSize(bool isMac, QSize available = {});
    static QSize minimumSize(bool isMac, QSize available = {});
};

}  // namespace corvanta
