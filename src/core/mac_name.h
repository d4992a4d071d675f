#pragma once

#include <QString>

namespace corvanta {

// The name used when a computer's name cannot be made readable.
QString fallbackMacName();

// Turns a host name into a display name: drops ".local", ".home" and ".lan", splits at "-" and "_",
// capitalises each piece and joins them with spaces ("my_pc.local" → "My Pc").
QString _cleanMacName(const QString& name);

// The computer's name on a first start: COMPUTERNAME (or "Windows PC" when unset), cleaned.
QString firstRunMacName();

}  // namespace corvanta
