#pragma once

#include <QString>
#include <QStringList>

// What the Windows programs we generate must not do, beyond reading cleanly: each rule stands for a
// fault that passed the grammar and failed only on a real computer.
//   - rundll32 calls only exports that cope with what it hands every export (a window, an instance,
//     the rest of the line as text): "SetSuspendState 0,1,0" gets those, never 0, 1 and 0.
//   - No method is called on what Get-CimInstance returns: CIM instances carry no WMI methods
//     (Invoke-CimMethod calls them).
//   - A script that sets the clipboard and then pastes stops on errors before setting it, so a
//     refused clipboard never pastes the previous contents.
//   - A DllImport that passes a char or a string, or names a wide (…W) function, declares
//     CharSet.Unicode: .NET Framework otherwise marshals them in the ANSI code page.
namespace script_rules {

// The broken rules, empty when there are none. For PowerShell the script is the last argument.
QStringList problems(const QString& program, const QStringList& arguments);

}  // namespace script_rules
