#pragma once

#include <variant>

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include "action_reply.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// The script that presses the hotkey tile's key with its modifiers, or the refusal when there is no
// key or the key is neither a named key nor one character. A character is mapped to its key by the
// keyboard layout when the script runs; one the layout cannot type makes the script exit with
// scripts::kNoKeyMappingExit.
std::variant<QString, ActionReply> hotkeyScript(const QJsonObject& config);

// Runs the script: "Unsupported key: …" when the layout has no key for the character, a failure when
// the script failed.
QCoro::Task<ActionReply> runHotkeyWindows(platform::ProcessRunner& runner, QJsonObject config);

}  // namespace corvanta::exec
