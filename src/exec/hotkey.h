#pragma once

#include <variant>

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include "action_reply.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// The script that presses the hotkey tile's key with its modifiers, or the refusal when there is no
// key or the key is not one the table knows.
std::variant<QString, ActionReply> hotkeyScript(const QJsonObject& config);

// Runs the script; the reply does not depend on what the process did.
QCoro::Task<ActionReply> runHotkeyWindows(platform::ProcessRunner& runner, QJsonObject config);

}  // namespace corvanta::exec
