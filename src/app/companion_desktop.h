#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QString>

#include "remote/process_command.h"

namespace corvanta {

namespace exec {
class DesktopActions;
}
namespace platform {
class AppIconLookup;
class DesktopInput;
class RemoteShortcuts;
class SystemReadings;
}  // namespace platform

// The running system's own desktop pieces for the companion's services. Each piece left empty keeps
// the Windows programs and scripts. The pieces belong to a CompanionDesktopOwner that outlives the
// services using them.
struct CompanionDesktop {
    exec::DesktopActions* actions = nullptr;
    platform::SystemReadings* readings = nullptr;
    platform::DesktopInput* input = nullptr;
    platform::RemoteShortcuts* shortcuts = nullptr;
    platform::AppIconLookup* icons = nullptr;
    std::function<remote::ProcessCommand(int displayId)> captureCommand;
    std::function<remote::ProcessCommand()> displayQueryCommand;
    std::function<std::optional<QString>()> captureProblem;
    std::function<QCoro::Task<std::optional<QString>>()> prepareCapture;
    std::function<void()> endCapture;
    std::function<std::optional<QString>()> hardwareAddress;
};

class CompanionDesktopOwner {
public:
    virtual ~CompanionDesktopOwner() = default;
    virtual CompanionDesktop pieces() = 0;
};

}  // namespace corvanta
