#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include "action_reply.h"
#include "platform/process_runner.h"

namespace corvanta::exec {

// The script that brings the window titled `windowTitle` to the front and sends it `keys` (SendKeys
// notation), printing "success", or `notFound` when no window has that title.
QString windowKeysScript(const QString& windowTitle, const QString& keys, const QString& notFound);

// Discord's and Zoom's own keyboard shortcuts, sent to their windows.
QCoro::Task<ActionReply> runDiscordWindows(platform::ProcessRunner& runner, QJsonObject config);
QCoro::Task<ActionReply> runZoomWindows(platform::ProcessRunner& runner, QJsonObject config);

}  // namespace corvanta::exec
