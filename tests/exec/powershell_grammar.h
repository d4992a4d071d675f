#pragma once

#include <QString>
#include <QStringList>

// A small reader of PowerShell's literal and bracket grammar, for scripts we cannot run here: it
// walks single- and double-quoted strings, here-strings, backtick escapes and brackets the way
// PowerShell does and reports what would break the script. It knows that PowerShell has no backslash
// escape, so a \" inside a double-quoted string ends that string.
namespace powershell_grammar {

// Empty when the script reads cleanly: every string and here-string closed, brackets balanced, no
// backslash before a quote inside a double-quoted string, and every Add-Type -TypeDefinition given
// a single-quoted literal (whose text PowerShell takes as it is).
QStringList problems(const QString& script);

}  // namespace powershell_grammar
