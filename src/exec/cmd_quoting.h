#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// cmd.exe does not split its command line the way C programs do: it reads the line itself, expands
// %variables% and treats & | < > ^ as operators even where a C program would see one quoted
// argument. Text meant as data therefore reaches cmd.exe written in cmd's own escape form.
namespace corvanta::exec {

// `text` as one literal word for cmd.exe: wrapped in quotes, and every quote and every character cmd
// gives a meaning (& | < > ^ % ( ) ! and the : of %name:a=b%) preceded by a caret. Escaping the
// quotes as well keeps cmd out of its quoted state, where carets stop working; after cmd has read
// the line the word is the original text in plain quotes. None when the text holds a double quote,
// a line break or NUL: no escape lets those through as part of one word.
std::optional<QString> cmdLiteral(const QString& text);

// The cmd.exe arguments that open `target` with `start`: "/d" (no AutoRun commands from the
// registry), "/c", "start", the empty window title "\"\"" and the target as one literal word. None
// when the target cannot be written as one literal word.
std::optional<QStringList> startArguments(const QString& target);

// The program `start` runs in.
QString cmdProgram();

}  // namespace corvanta::exec
