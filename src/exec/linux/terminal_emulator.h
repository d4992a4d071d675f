#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "watched_launch.h"

namespace corvanta::exec {

// The user's terminal emulator, and the argument list that runs a text program inside it (desktop
// entries with Terminal=true) or, for an empty `argv`, opens the terminal itself. $TERMINAL wins when
// it names an installed program, then Debian's x-terminal-emulator choice, then the desktops' own
// terminals. Each terminal is told the program the way it documents (-e, -x or --), with the program
// and its arguments as separate arguments, so no shell reads them. None when no terminal is installed.
std::optional<QStringList> terminalCommand(const QStringList& argv, const FindProgram& findProgram,
                                           const QString& preferred = qEnvironmentVariable("TERMINAL"));

}  // namespace corvanta::exec
