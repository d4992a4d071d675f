#include "system_commands.h"

#include "powershell.h"
#include "process_calls.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

SystemCommand powerShell(const QString& script, const QString& message) {
    return {powershell::program(), powershell::arguments(script), message};
}

QString darkModeScript() {
    const QString key = uR"("HKCU:\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize")"_s;
    const auto flip = [&key](const QString& value) -> QString {
        return u"Set-ItemProperty -Path "_s + key + u" -Name \""_s + value +
               u"\" -Value (1 - (Get-ItemProperty -Path "_s + key + u" -Name \""_s + value + u"\")."_s +
               value + u')';
    };
    return flip(u"AppsUseLightTheme"_s) + u"; "_s + flip(u"SystemUsesLightTheme"_s);
}

// rundll32 would pass its own arguments to SetSuspendState instead of "0,1,0" (and often hibernate):
// Windows Forms calls it with real ones.
QString sleepScript() {
    return u"Add-Type -AssemblyName System.Windows.Forms; "
           u"[System.Windows.Forms.Application]::SetSuspendState('Suspend', $false, $false)"_s;
}

}  // namespace

std::optional<SystemCommand> systemCommand(const QString& name) {
    if (name == u"missionControl"_s) {
        return powerShell(uR"((New-Object -ComObject Wscript.Shell).SendKeys("^{UP}"))"_s,
                          u"Mission Control"_s);
    }
    if (name == u"showDesktop"_s) {
        return powerShell(u"(New-Object -ComObject shell.application).toggledesktop()"_s, u"Show Desktop"_s);
    }
    if (name == u"sleep"_s) return powerShell(sleepScript(), u"Computer sleeping"_s);
    if (name == u"lock"_s) {
        return SystemCommand{u"rundll32.exe"_s, {u"user32.dll,LockWorkStation"_s}, u"Locked screen"_s};
    }
    if (name == u"emptyTrash"_s) {
        return powerShell(u"Clear-RecycleBin -Force -ErrorAction SilentlyContinue"_s,
                          u"Emptied Recycle Bin"_s);
    }
    if (name == u"screensaver"_s) {
        // Locking is the dependable way to bring up the screen saver's lock screen.
        return SystemCommand{u"rundll32.exe"_s, {u"user32.dll,LockWorkStation"_s}, u"Started screen saver"_s};
    }
    if (name == u"toggleDarkMode"_s) return powerShell(darkModeScript(), u"Toggled Dark Mode"_s);
    if (name == u"logout"_s) return SystemCommand{u"shutdown.exe"_s, {u"/l"_s}, u"Logged out"_s};
    if (name == u"restart"_s)
        return SystemCommand{u"shutdown.exe"_s, {u"/r"_s, u"/t"_s, u"0"_s}, u"Restarting"_s};
    if (name == u"shutdown"_s) {
        return SystemCommand{u"shutdown.exe"_s, {u"/s"_s, u"/t"_s, u"0"_s}, u"Shutting down"_s};
    }
    return std::nullopt;
}

QCoro::Task<ActionReply> runSystemActionWindows(platform::ProcessRunner& runner, QString command) {
    const std::optional<SystemCommand> entry = systemCommand(command);
    if (!entry) co_return ActionReply::failed(u"Unknown system command: "_s + command);
    // Log-off, restart and shut-down answer once shutdown.exe has returned, before the session ends,
    // so the phone still gets its result.
    co_await runProgram(runner, entry->program, entry->arguments);
    co_return ActionReply::success(entry->message);
}

}  // namespace corvanta::exec
