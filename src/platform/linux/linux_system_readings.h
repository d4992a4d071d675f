#pragma once

#include "platform/system_readings.h"
#include "proc_live_values.h"
#include "x11_connection.h"

namespace corvanta::platform {

// The foreground application from the window manager's _NET_ACTIVE_WINDOW: that window's process
// (_NET_WM_PID), sandbox and window class; and the live values from /proc and /sys.
class LinuxSystemReadings : public SystemReadings {
public:
    explicit LinuxSystemReadings(ProcLiveValues values = ProcLiveValues());

    std::optional<QString> foregroundApp() override;
    QStringList foregroundAppNames() override;
    std::optional<int> batteryPercent() override { return m_values.batteryPercent(); }
    std::optional<int> processorLoad() override { return m_values.processorLoad(); }

private:
    ProcLiveValues m_values;
    X11Connection m_x11;
};

}  // namespace corvanta::platform
