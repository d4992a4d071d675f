#pragma once

#include <optional>

#include <QString>

#include "messages.h"

// The one place where frames become messages. A frame that is not a JSON object, has no known
// "type", or carries a field of the wrong kind reads as nothing; the caller ignores it and keeps the
// connection open.
namespace corvanta::net {

// What the computer accepts from a phone.
std::optional<PhoneMessage> readPhoneMessage(const QString& frame);
// What the phone accepts from the computer.
std::optional<MacMessage> readMacMessage(const QString& frame);

}  // namespace corvanta::net
