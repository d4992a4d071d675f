#pragma once

#include <QSettings>

namespace corvanta::platform::ini {

// The INI dialect of QSettings' own IniFormat (one [General] section, %-escaped keys, C-style escapes
// and UTF-8 in values), so Qt's reader and a text editor can read our file. We register it as a
// custom format because Qt 6.4's INI writer ignores short writes and its QSaveFile then commits the
// truncated file as if all went well (measured under a file-size limit, which fails writes the way a
// full disk does). This writer checks every byte and flushes to disk before QSettings may commit.
//
// Text values are always quoted; booleans ("true"/"false") and integers are written bare and read
// back as bool and qint64, so a value keeps its type across processes. Other variant types are
// refused. Lines the reader cannot make sense of (hand edits) are skipped, never the whole file.
QSettings::Format format();

bool readFile(QIODevice& device, QSettings::SettingsMap& map);
bool writeFile(QIODevice& device, const QSettings::SettingsMap& map);

}  // namespace corvanta::platform::ini
