#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>

#include "audio_control.h"
#include "exec/desktop_actions.h"
#include "mpris_media.h"
#include "platform/desktop_keys.h"
#include "platform/linux/desktop_entry.h"
#include "platform/process_runner.h"
#include "watched_launch.h"

namespace corvanta::exec {

// What the Linux desktop actions work through; the defaults are the real system's.
struct LinuxDesktopOptions {
    FindProgram findProgram = findInstalledProgram;
    Launch launch = [](QString program, QStringList arguments) {
        return watchedLaunch(std::move(program), std::move(arguments));
    };
    // The listed desktop entries, for applications a tile names instead of giving a path.
    std::function<QList<platform::DesktopEntry>()> applications = [] {
        return platform::scanApplications(platform::applicationFolders());
    };
    // Saves a picture of the screen as PNG at the path; the error text when it could not. It runs on a
    // worker thread (a grab and a PNG take seconds on a large screen), so it must touch no GUI object.
    std::function<std::optional<QString>(const QString& path)> saveScreenshot;
    std::function<QString()> picturesFolder;
    std::function<QDateTime()> localTime = [] { return QDateTime::currentDateTime(); };
    // The login session of this desktop (XDG_SESSION_ID), for logging out.
    std::function<QString()> sessionId = [] { return qEnvironmentVariable("XDG_SESSION_ID"); };
    // The desktop's session bus: media players and the desktop's settings are reached through it.
    MprisMedia::Bus sessionBus = [] { return QDBusConnection::sessionBus(); };
    // The running desktops, as XDG_CURRENT_DESKTOP lists them ("ubuntu:GNOME").
    std::function<QString()> currentDesktop = [] { return qEnvironmentVariable("XDG_CURRENT_DESKTOP"); };
};

// The desktop actions on a Linux X11 desktop: desktop entries and xdg-open, XTest keys, PipeWire or
// PulseAudio, brightnessctl, media players over MPRIS, logind and systemd. Programs run with argument lists,
// never through a shell (the shell tile's own command excepted: running it is the job), and only once they
// are known to be installed; what has no Linux meaning answers "Not available on Linux: …" as a failure.
class LinuxDesktopActions : public DesktopActions {
public:
    LinuxDesktopActions(platform::ProcessRunner& processes, platform::DesktopKeys& keys,
                        LinuxDesktopOptions options = {});

    bool handles(ActionType type) const override;
    QCoro::Task<ActionReply> run(Tile tile, MacEnv& env) override;

    AudioControl& audio() { return m_audio; }
    // `step` in percent, through brightnessctl. Without it the answer says so: a brightness key
    // pressed into a desktop that may ignore it is no proof of a change.
    QCoro::Task<ActionReply> changeBrightness(int step);

private:
    QCoro::Task<ActionReply> openApp(QJsonObject config);
    QCoro::Task<ActionReply> openUrl(QJsonObject config, ActionType type);
    QCoro::Task<ActionReply> openFolder(QJsonObject config);
    QCoro::Task<ActionReply> shell(QString command);
    QCoro::Task<ActionReply> hotkey(QJsonObject config);
    QCoro::Task<ActionReply> media(QString command, QString preferredPlayer = {});
    QCoro::Task<ActionReply> toggleDarkMode();
    QCoro::Task<ActionReply> keyboardBrightness(int step);
    QCoro::Task<ActionReply> screenshot();
    QCoro::Task<ActionReply> systemAction(QString command);
    QCoro::Task<ActionReply> sendToWindow(
        QString app, std::optional<std::pair<QString, QList<platform::DesktopKeys::Modifier>>> keys);
    // Launches the first of the programs that is installed; none when none is.
    QCoro::Task<std::optional<ActionReply>> launchFirstOf(QStringList programs, QString success);
    // Runs an installed program and waits; the failure reply when it is missing or fails.
    QCoro::Task<std::optional<ActionReply>> runInstalled(QString program, QStringList arguments,
                                                         QString failure);
    ActionReply keyReply(const std::optional<QString>& error, const QString& success) const;

    platform::ProcessRunner& m_processes;
    platform::DesktopKeys& m_keys;
    LinuxDesktopOptions m_options;
    AudioControl m_audio;
    MprisMedia m_media;
};

}  // namespace corvanta::exec
