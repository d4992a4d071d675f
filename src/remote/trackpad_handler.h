#pragma once

#include "net/messages.h"

namespace corvanta::platform {
class InputInjector;
class KeySimulator;
class ProcessRunner;
class RemoteShortcuts;
}  // namespace corvanta::platform

namespace corvanta::remote {

// The direct input path for the trackpad: relative moves, clicks and wheel turns where the pointer
// is, and the system shortcuts. One native call per pointer message and no process, because moves
// arrive every few milliseconds. The shortcuts' processes are started and not waited for.
class TrackpadHandler {
public:
    TrackpadHandler(platform::InputInjector& injector, platform::KeySimulator& keys,
                    platform::ProcessRunner& processes);

    // Acts on "remoteMoveRelative", "remoteClickExt", "remoteScrollExt" and "remoteShortcut";
    // any other type, and any shortcut outside the known ones, is ignored.
    void handle(const net::RemoteInput& input);

    // The running system's own way of doing the shortcuts; null keeps the Windows programs.
    void setShortcuts(platform::RemoteShortcuts* shortcuts) { m_shortcuts = shortcuts; }

private:
    void moveRelative(double dx, double dy);
    void click(const QString& button);
    void scroll(double dy);
    void shortcut(const QString& name);
    void pressVolumeKey(quint8 virtualKey);

    platform::InputInjector& m_injector;
    platform::KeySimulator& m_keys;
    platform::ProcessRunner& m_processes;
    platform::RemoteShortcuts* m_shortcuts = nullptr;
};

}  // namespace corvanta::remote
