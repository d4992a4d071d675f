#pragma once

#include <QByteArray>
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

// The contents of a file from which [System.IO.File]::ReadAllText(path, [System.Text.Encoding]::Unicode)
// reads back exactly `text`: a byte-order mark, then the UTF-16 code units. With the mark written, one
// at the start of the text itself is kept, not taken for the file's.
QByteArray unicodeFileContents(const QString& text);

// `text` as a single-quoted PowerShell literal. PowerShell takes the typographic single quotes as
// quote characters too, so every one of them is doubled along with the plain apostrophe.
QString singleQuoted(const QString& text);

}  // namespace corvanta::exec::powershell
