#pragma once

#include <QString>

namespace corvanta::platform {

// A desktop entry "string" value with its escapes (backslash, line breaks, tabs, a leading blank).
QString desktopEntryValue(const QString& text);

// One Exec argument: always quoted, with ", `, $ and \ escaped inside the quotes and % doubled (a
// field code otherwise); the value escapes then apply on top, so a literal backslash ends up as four.
QString desktopExecArgument(const QString& argument);

}  // namespace corvanta::platform
