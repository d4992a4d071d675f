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
    // The size a window opens at, and how small it may get.
    static QSize initialSize(bool isMac);
    static QSize minimumSize(bool isMac);
};

}  // namespace corvanta
