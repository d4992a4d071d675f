#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The desktop's choice of the program that opens a type, as XDG keeps it in mimeapps.list files.
namespace corvanta::platform::mimeapps {

// The mimeapps.list files in the order the desktop reads them, the user's first: in
// $XDG_CONFIG_HOME, each of $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications and each of
// $XDG_DATA_DIRS/applications, the current desktops' <desktop>-mimeapps.list before mimeapps.list.
// The first file that names a default for a type decides it.
QStringList lookupOrder();

// The value under [Default Applications] for `mimeType` in a file's text (blanks around '=' allowed);
// none when the file names no default for it.
std::optional<QString> defaultApplication(const QString& text, const QString& mimeType);

// The text with `desktopId` as the default for `mimeType` under [Default Applications], replacing the
// value it had; everything else stays as it was.
QString withDefaultApplication(const QString& text, const QString& mimeType, const QString& desktopId);

}  // namespace corvanta::platform::mimeapps
