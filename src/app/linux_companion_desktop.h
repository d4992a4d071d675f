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
#include "platform/linux/portal_desktop_input.h"
#include "platform/linux/portal_session.h"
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
    // With `portal` (a Wayland session whose desktop portal casts screens) the screen and remote input
    // go through the portal session instead of X11.
    LinuxCompanionDesktop(AppStore& store, platform::ProcessRunner& processes, QString captureProgram = {},
                          exec::LinuxDesktopOptions options = defaultOptions(),
                          std::shared_ptr<platform::PortalSession> portal = nullptr);

    CompanionDesktop pieces() override;

    static exec::LinuxDesktopOptions defaultOptions();
    // Beside this program, else on the PATH; empty when it is nowhere.
    static QString defaultCaptureProgram();
    // The Wayland capture process, found the same way.
    static QString defaultPortalCaptureProgram();

private:
    std::optional<QRect> sharedDisplayBounds();
    std::optional<QString> captureProblem() const;
    void addPortalPieces(CompanionDesktop& desktop);
    remote::ProcessCommand portalCaptureCommand();

    AppStore& m_store;
    QString m_captureProgram;
    platform::XTestKeyboard m_keys;
    platform::X11DesktopInput m_input;
    platform::LinuxSystemReadings m_readings;
    platform::ThemeIconLookup m_icons;
    exec::LinuxDesktopActions m_actions;
    exec::LinuxRemoteShortcuts m_shortcuts;
    std::shared_ptr<platform::PortalSession> m_portal;
    std::unique_ptr<platform::PortalDesktopInput> m_portalInput;
    QString m_portalCaptureProgram;
    QList<platform::X11Monitor> m_monitors;
    QElapsedTimer m_monitorsAge;
};

// The Apps tab's applications on Linux: the listed XDG desktop entries.
QList<ActionDef> linuxInstalledApps();

}  // namespace corvanta
