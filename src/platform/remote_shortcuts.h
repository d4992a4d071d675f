#pragma once

#include <functional>

#include <QString>

namespace corvanta::platform {

// The trackpad's system shortcuts ("show_desktop", "lock_screen", "volume_up", …) done the running
// system's own way. The phone asked nothing back, so only a failure is told, through the report.
class RemoteShortcuts {
public:
    using FailureReport = std::function<void(const QString& message)>;

    virtual ~RemoteShortcuts() = default;

    // Where a shortcut that could not be done says why (the phone's user is told).
    virtual void setFailureReport(FailureReport report) { Q_UNUSED(report); }

    // True when the name is one this system handles (also when it can only log that it has no
    // equivalent); false leaves the shortcut to the default path.
    virtual bool run(const QString& name) = 0;
};

}  // namespace corvanta::platform
