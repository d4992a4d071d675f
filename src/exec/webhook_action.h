#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include "action_reply.h"

namespace corvanta::exec {

// Calls the webhook tile's endpoint. Failures on the wire raise ExecutionError, which the executor
// turns into its error reply; header credentials are masked in every text that leaves here.
QCoro::Task<ActionReply> runWebhook(QJsonObject config);

}  // namespace corvanta::exec
