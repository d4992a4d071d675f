#pragma once

#include "linux_desktop_actions.h"
#include "platform/remote_shortcuts.h"

namespace corvanta::exec {

// The trackpad's system shortcuts on Linux, through the same means as the desktop actions: volume by
// the sound system, brightness by brightnessctl or its keys, the desktop by the window manager, the
// lock by logind. Delete and Return stay with the key simulator.
class LinuxRemoteShortcuts : public platform::RemoteShortcuts {
public:
    LinuxRemoteShortcuts(LinuxDesktopActions& actions, platform::DesktopKeys& keys,
                         platform::ProcessRunner& processes, FindProgram findProgram = findInstalledProgram);

    bool run(const QString& name) override;

private:
    // Nobody waits for a shortcut; a failure is only logged.
    void logFailure(QCoro::Task<ActionReply> task);

    LinuxDesktopActions& m_actions;
    platform::DesktopKeys& m_keys;
    platform::ProcessRunner& m_processes;
    FindProgram m_findProgram;
};

}  // namespace corvanta::exec
