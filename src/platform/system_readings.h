#pragma once

#include <optional>

#include <QString>

namespace corvanta::platform {

// What the foreground watcher reads from the running system at each poll. Each reading is none
// when it cannot be taken now; calls are quick and do not block the event loop noticeably.
class SystemReadings {
public:
    virtual ~SystemReadings() = default;

    // The process name of the application whose window is in front.
    virtual std::optional<QString> foregroundApp() = 0;
    // Charge of the battery in percent (0 to 100).
    virtual std::optional<int> batteryPercent() = 0;
    // Processor load in percent since the previous reading (0 to 100).
    virtual std::optional<int> processorLoad() = 0;
};

}  // namespace corvanta::platform
