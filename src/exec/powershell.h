#pragma once

#include <QString>
#include <QStringList>

// How scripts reach PowerShell, and how outside text reaches a script without becoming part of it.
namespace corvanta::exec::powershell {

QString program();

// "-NoProfile", "-NonInteractive", "-Command" and the script as one argument.
QStringList arguments(const QString& script);

// A PowerShell expression whose value is `text`. The text travels as Base64 of its UTF-16 code units
// and is decoded inside the script, so no character of it can end or change the script around it.
QString decodedText(const QString& text);

// `text` as a single-quoted PowerShell literal. PowerShell takes the typographic single quotes as
// quote characters too, so every one of them is doubled along with the plain apostrophe.
QString singleQuoted(const QString& text);

}  // namespace corvanta::exec::powershell
