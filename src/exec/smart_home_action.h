#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include "action_reply.h"

namespace corvanta::exec {

// Calls Home Assistant, an IFTTT trigger or a generic endpoint. Every failure, on the wire or while
// preparing the request, becomes a "Smart Home error: " reply; the access token never appears in it.
QCoro::Task<ActionReply> runSmartHome(QJsonObject config);

}  // namespace corvanta::exec
