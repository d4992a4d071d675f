#pragma once

#include <QString>
#include <QtGlobal>

namespace corvanta {

// "<prefix>_" followed by the first eight hexadecimal digits of a new random (version 4) UUID.
QString uid(const QString& prefix);

// The current time in whole milliseconds since the Unix epoch.
qint64 _now();

}  // namespace corvanta
