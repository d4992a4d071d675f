#pragma once

#include <QString>
#include <QStringView>

namespace corvanta {

// The name used when a computer's name cannot be made readable.
QString fallbackMacName();

// Turns a host name into a display name: drops ".local", ".home" and ".lan", splits at "-" and "_",
// capitalises each piece and joins them with spaces ("my_pc.local" → "My Pc").
QString _cleanMacName(const QString& name);

// The name a Windows computer without COMPUTERNAME goes by.
inline constexpr QStringView kWindowsComputerName = u"Windows PC";

// The computer's name on a first start, cleaned: COMPUTERNAME where it is set (Windows sets it; on
// other systems it is a name the user chose), else the host name when one is given, else
// "Windows PC".
QString firstRunMacName(const QString& hostName = {});

}  // namespace corvanta
