#pragma once

#include <QObject>

#include "linux_desktop_actions.h"
#include "platform/remote_shortcuts.h"

namespace corvanta::exec {

// The trackpad's system shortcuts on Linux, through the same means as the desktop actions: volume by
// the sound system, brightness by brightnessctl, the desktop by the window manager, the lock by
// logind. Delete and Return stay with the key simulator. What cannot be done is reported.
class LinuxRemoteShortcuts : public platform::RemoteShortcuts {
public:
    LinuxRemoteShortcuts(LinuxDesktopActions& actions, platform::DesktopKeys& keys,
                         platform::ProcessRunner& processes, FindProgram findProgram = findInstalledProgram);

    bool run(const QString& name) override;
    void setFailureReport(FailureReport report) override { m_report = std::move(report); }

private:
    // Nobody waits for a shortcut; a failure is logged and reported.
    void reportFailure(QCoro::Task<ActionReply> task);
    void fail(const QString& message);

    LinuxDesktopActions& m_actions;
    platform::DesktopKeys& m_keys;
    platform::ProcessRunner& m_processes;
    FindProgram m_findProgram;
    FailureReport m_report;
    // Tells a shortcut that ends after this object is gone that there is nobody to report to.
    QObject m_guard;
};

}  // namespace corvanta::exec
