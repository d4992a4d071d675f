#pragma once

#include <optional>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

namespace corvanta::platform {
class ProcessRunner;
}

namespace corvanta::exec {

// The PNG bytes of the icon Windows associates with the file at `appPath` (for a shortcut, normally
// its target's icon), or none when there is no icon or the lookup fails. Never throws.
QCoro::Task<std::optional<QByteArray>> getWindowsAppIcon(platform::ProcessRunner& runner, QString appPath);

}  // namespace corvanta::exec
