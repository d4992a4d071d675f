#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace corvanta::platform {

// What the foreground watcher reads from the running system at each poll. Each reading is none
// when it cannot be taken now; calls are quick and do not block the event loop noticeably.
class SystemReadings {
public:
    virtual ~SystemReadings() = default;

    // The process name of the application whose window is in front.
    virtual std::optional<QString> foregroundApp() = 0;
    // Every name that application goes by (process, sandbox id, window class), the most telling
    // first; a deck bound to any of them follows it. Empty when none can be read now.
    virtual QStringList foregroundAppNames() {
        const std::optional<QString> name = foregroundApp();
        return name && !name->isEmpty() ? QStringList{*name} : QStringList{};
    }
    // Charge of the battery in percent (0 to 100).
    virtual std::optional<int> batteryPercent() = 0;
    // Processor load in percent since the previous reading (0 to 100).
    virtual std::optional<int> processorLoad() = 0;
};

}  // namespace corvanta::platform
