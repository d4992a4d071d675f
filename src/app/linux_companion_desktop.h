#pragma once

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QList>

#include "companion_desktop.h"
#include "core/action_catalog.h"
#include "exec/linux/linux_desktop_actions.h"
#include "exec/linux/linux_remote_shortcuts.h"
#include "platform/linux/linux_system_readings.h"
#include "platform/linux/randr_displays.h"
#include "platform/linux/theme_icon_lookup.h"
#include "platform/linux/x11_desktop_input.h"
#include "platform/linux/xtest_keyboard.h"

namespace corvanta {

class AppStore;

// The companion on a Linux X11 desktop: desktop actions, in-process XTest input mapped through the
// shared display, the foreground window and /proc and /sys readings, theme icons, and the
// xcb-shm capture process.
class LinuxCompanionDesktop : public CompanionDesktopOwner {
public:
    // `captureProgram` is the capture process's executable; empty finds it beside this program.
    LinuxCompanionDesktop(AppStore& store, platform::ProcessRunner& processes, QString captureProgram = {},
                          exec::LinuxDesktopOptions options = defaultOptions());

    CompanionDesktop pieces() override;

    static exec::LinuxDesktopOptions defaultOptions();
    // Beside this program, else on the PATH; empty when it is nowhere.
    static QString defaultCaptureProgram();

private:
    std::optional<QRect> sharedDisplayBounds();
    std::optional<QString> captureProblem() const;

    AppStore& m_store;
    QString m_captureProgram;
    platform::XTestKeyboard m_keys;
    platform::X11DesktopInput m_input;
    platform::LinuxSystemReadings m_readings;
    platform::ThemeIconLookup m_icons;
    exec::LinuxDesktopActions m_actions;
    exec::LinuxRemoteShortcuts m_shortcuts;
    QList<platform::X11Monitor> m_monitors;
    QElapsedTimer m_monitorsAge;
};

// The Apps tab's applications on Linux: the listed XDG desktop entries.
QList<ActionDef> linuxInstalledApps();

}  // namespace corvanta
