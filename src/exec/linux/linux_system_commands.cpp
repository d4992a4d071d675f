// The system tile's commands on Linux: logind and systemd for the session and power, the window
// manager for the desktop, and the desktop's own tools where they exist.
#include "linux_desktop_actions.h"

#include "exec/process_calls.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

QCoro::Task<ActionReply> LinuxDesktopActions::systemAction(QString command) {
    struct Command {
        QString program;
        QStringList arguments;
        QString message;
        QString failure;
    };
    std::optional<Command> chosen;
    if (command == u"lock"_s) {
        chosen = Command{
            u"loginctl"_s, {u"lock-session"_s}, u"Locked screen"_s, u"The screen could not be locked"_s};
    } else if (command == u"screensaver"_s) {
        chosen = m_options.findProgram(u"xdg-screensaver"_s).isEmpty()
                     ? Command{u"loginctl"_s,
                               {u"lock-session"_s},
                               u"Started screen saver"_s,
                               u"The screen saver could not be started"_s}
                     : Command{u"xdg-screensaver"_s,
                               {u"activate"_s},
                               u"Started screen saver"_s,
                               u"The screen saver could not be started"_s};
    } else if (command == u"sleep"_s) {
        chosen = Command{
            u"systemctl"_s, {u"suspend"_s}, u"Computer sleeping"_s, u"The computer could not sleep"_s};
    } else if (command == u"restart"_s) {
        chosen = Command{u"systemctl"_s, {u"reboot"_s}, u"Restarting"_s, u"The computer could not restart"_s};
    } else if (command == u"shutdown"_s) {
        chosen = Command{
            u"systemctl"_s, {u"poweroff"_s}, u"Shutting down"_s, u"The computer could not shut down"_s};
    } else if (command == u"logout"_s) {
        const QString session = m_options.sessionId();
        if (session.isEmpty())
            co_return notAvailableOnLinux(u"logging out needs a login session (XDG_SESSION_ID)"_s);
        chosen = Command{
            u"loginctl"_s, {u"terminate-session"_s, session}, u"Logged out"_s, u"Could not log out"_s};
    } else if (command == u"emptyTrash"_s) {
        chosen = Command{
            u"gio"_s, {u"trash"_s, u"--empty"_s}, u"Emptied Trash"_s, u"The trash could not be emptied"_s};
    } else if (command == u"showDesktop"_s) {
        co_return keyReply(m_keys.toggleShowDesktop(), u"Show Desktop"_s);
    } else if (command == u"missionControl"_s) {
        co_return notAvailableOnLinux(u"Mission Control"_s);
    } else if (command == u"toggleDarkMode"_s) {
        co_return co_await toggleDarkMode();
    }
    if (!chosen) co_return ActionReply::failed(u"Unknown system command: "_s + command);
    if (auto failed = co_await runInstalled(chosen->program, chosen->arguments, chosen->failure))
        co_return *failed;
    co_return ActionReply::success(chosen->message);
}

namespace {

const QString kInterfaceSchema = u"org.gnome.desktop.interface"_s;

// The desktops that follow the GNOME interface setting for dark mode (and hand it on to other
// applications through their desktop portal).
bool followsGnomeColorScheme(const QString& desktops) {
    static const QStringList followers = {u"GNOME"_s, u"Unity"_s, u"Budgie"_s, u"Pantheon"_s};
    for (const QString& desktop : desktops.split(u':', Qt::SkipEmptyParts)) {
        for (const QString& follower : followers) {
            if (desktop.compare(follower, Qt::CaseInsensitive) == 0 ||
                desktop.endsWith(u'-' + follower, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

}  // namespace

QCoro::Task<ActionReply> LinuxDesktopActions::toggleDarkMode() {
    if (m_options.findProgram(u"gsettings"_s).isEmpty())
        co_return notAvailableOnLinux(u"dark mode needs gsettings"_s);
    // Without the session bus gsettings writes to a store nobody reads and still exits with 0.
    if (!m_options.sessionBus().isConnected())
        co_return notAvailableOnLinux(u"dark mode needs the desktop's session bus"_s);
    const QString desktop = m_options.currentDesktop();
    if (!followsGnomeColorScheme(desktop))
        co_return notAvailableOnLinux(desktop.isEmpty() ? u"dark mode needs a GNOME desktop session"_s
                                                        : u"dark mode on this desktop ("_s + desktop + u')');

    const QStringList read = {u"get"_s, kInterfaceSchema, u"color-scheme"_s};
    const platform::ProcessResult current = co_await runProgram(m_processes, u"gsettings"_s, read);
    if (current.exitCode != 0) co_return notAvailableOnLinux(u"this desktop has no dark-mode setting"_s);
    const bool dark = outputText(current.standardOutput).contains(u"prefer-dark"_s);
    const QString wanted = dark ? u"default"_s : u"prefer-dark"_s;
    const QStringList write = {u"set"_s, kInterfaceSchema, u"color-scheme"_s, wanted};
    if (auto failed = co_await runInstalled(u"gsettings"_s, write, u"Dark mode could not be changed"_s))
        co_return *failed;
    // Only the setting read back proves the change.
    const platform::ProcessResult after = co_await runProgram(m_processes, u"gsettings"_s, read);
    const QString now = outputText((after.exitCode == 0 ? after : current).standardOutput).trimmed();
    if (after.exitCode != 0 || now != u'\'' + wanted + u'\'')
        co_return ActionReply::failed(u"Dark mode could not be changed: the setting stayed "_s + now);
    co_return ActionReply::success(u"Toggled Dark Mode"_s);
}

}  // namespace corvanta::exec
