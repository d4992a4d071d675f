#include "linux_desktop_actions.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "core/action_config.h"
#include "exec/process_calls.h"
#include "exec/shell_action.h"

using namespace Qt::StringLiterals;

namespace corvanta::exec {

namespace {

using Modifier = platform::DesktopKeys::Modifier;
using Keys = std::pair<QString, QList<Modifier>>;

// The hotkey tile's key names, and F1 to F24, as X key names.
std::optional<QString> hotkeyKeyName(const QString& key) {
    static const QHash<QString, QString> named = {
        {u"space"_s, u"space"_s},
        {u"return"_s, u"Return"_s},
        {u"enter"_s, u"Return"_s},
        {u"tab"_s, u"Tab"_s},
        {u"escape"_s, u"Escape"_s},
        {u"esc"_s, u"Escape"_s},
        {u"up"_s, u"Up"_s},
        {u"down"_s, u"Down"_s},
        {u"left"_s, u"Left"_s},
        {u"right"_s, u"Right"_s},
        {u"backspace"_s, u"BackSpace"_s},
        {u"delete"_s, u"Delete"_s},
        {u"home"_s, u"Home"_s},
        {u"end"_s, u"End"_s},
        {u"pageup"_s, u"Prior"_s},
        {u"pagedown"_s, u"Next"_s},
        {u"insert"_s, u"Insert"_s},
    };
    if (const auto it = named.constFind(key); it != named.constEnd()) return *it;
    static const QRegularExpression function(uR"(^f([1-9]|1[0-9]|2[0-4])$)"_s);
    if (function.match(key).hasMatch()) return key.toUpper();
    if (key.toUcs4().size() == 1) return key;
    return std::nullopt;
}

std::optional<Keys> discordKeys(const QString& command) {
    if (command == u"muteMic"_s) return Keys{u"m"_s, {Modifier::control, Modifier::shift}};
    if (command == u"deafen"_s) return Keys{u"d"_s, {Modifier::control, Modifier::shift}};
    if (command == u"toggleOverlay"_s) return Keys{u"`"_s, {Modifier::shift}};
    return std::nullopt;
}

std::optional<Keys> zoomKeys(const QString& command) {
    if (command == u"muteMic"_s) return Keys{u"a"_s, {Modifier::alt}};
    if (command == u"toggleVideo"_s) return Keys{u"v"_s, {Modifier::alt}};
    if (command == u"shareScreen"_s) return Keys{u"s"_s, {Modifier::alt}};
    if (command == u"leaveMeeting"_s) return Keys{u"q"_s, {Modifier::alt}};
    return std::nullopt;
}

}  // namespace

LinuxDesktopActions::LinuxDesktopActions(platform::ProcessRunner& processes, platform::DesktopKeys& keys,
                                         LinuxDesktopOptions options)
    : m_processes(processes),
      m_keys(keys),
      m_options(std::move(options)),
      m_audio(processes, m_options.findProgram),
      m_media(m_options.sessionBus) {}

bool LinuxDesktopActions::handles(ActionType type) const {
    switch (type) {
        case ActionType::switchPage:
        case ActionType::delay:
        case ActionType::macro:
        case ActionType::statCpu:
        case ActionType::statBattery:
        case ActionType::webhook:
        case ActionType::obs:
        case ActionType::smartHome:
            return false;
        default:
            return true;
    }
}

ActionReply LinuxDesktopActions::keyReply(const std::optional<QString>& error, const QString& success) const {
    if (!error) return ActionReply::success(success);
    return ActionReply::failed(*error);
}

QCoro::Task<ActionReply> LinuxDesktopActions::run(Tile tile, MacEnv& env) {
    const QJsonObject& config = tile.actionConfig;
    const auto text = [&](QStringView key) { return configText(config, tile.actionType, key); };
    switch (tile.actionType) {
        case ActionType::openApp:
            co_return co_await openApp(config);
        case ActionType::openUrl:
        case ActionType::meeting:
            co_return co_await openUrl(config, tile.actionType);
        case ActionType::openFolder:
            co_return co_await openFolder(config);
        case ActionType::shortcut:
            co_return notAvailableOnLinux(u"Shortcuts are a macOS app"_s);
        case ActionType::shell:
            co_return co_await shell(text(u"command"));
        case ActionType::snippet: {
            const QString snippet = text(u"text");
            const std::optional<QString> typingError = co_await m_keys.typeText(snippet);
            co_return keyReply(typingError,
                               u"Pasted "_s + QString::number(snippet.size()) + u" characters"_s);
        }
        case ActionType::media:
            co_return co_await media(text(u"mediaCommand"));
        case ActionType::spotify:
            co_return co_await media(text(u"spotifyCommand"), u"spotify"_s);
        case ActionType::volumeUp:
            co_return co_await m_audio.changeVolume(10);
        case ActionType::volumeDown:
            co_return co_await m_audio.changeVolume(-10);
        case ActionType::muteSystem:
            co_return co_await m_audio.toggleOutputMute();
        case ActionType::muteMic: {
            const auto [reply, muted] = co_await m_audio.toggleMicrophone();
            if (muted) {
                env.micMuted = *muted;
            } else if (reply.succeeded()) {
                env.micMuted = !env.micMuted;
            }
            co_return reply;
        }
        case ActionType::toggleCamera: {
            const QStringList cameraApps = {u"gnome-snapshot"_s, u"cheese"_s, u"kamoso"_s, u"guvcview"_s};
            const std::optional<ActionReply> reply =
                co_await launchFirstOf(cameraApps, u"Opened Camera App"_s);
            if (!reply)
                co_return notAvailableOnLinux(
                    u"no camera app (Snapshot, Cheese, Kamoso, guvcview) is installed"_s);
            if (reply->succeeded()) env.cameraOn = !env.cameraOn;
            co_return *reply;
        }
        case ActionType::brightnessUp:
            co_return co_await changeBrightness(10);
        case ActionType::brightnessDown:
            co_return co_await changeBrightness(-10);
        case ActionType::kbBrightnessUp:
            co_return co_await keyboardBrightness(10);
        case ActionType::kbBrightnessDown:
            co_return co_await keyboardBrightness(-10);
        case ActionType::dictation:
            co_return notAvailableOnLinux(u"dictation"_s);
        case ActionType::toggleRecording:
            co_return notAvailableOnLinux(u"the system's screen recording"_s);
        case ActionType::screenshot:
            co_return co_await screenshot();
        case ActionType::timer: {
            const QStringList clocks = {u"gnome-clocks"_s, u"kclock"_s};
            const std::optional<ActionReply> reply = co_await launchFirstOf(clocks, u"Opened Clock App"_s);
            if (!reply) co_return notAvailableOnLinux(u"no clock app (GNOME Clocks, KClock) is installed"_s);
            co_return *reply;
        }
        case ActionType::hotkey:
            co_return co_await hotkey(config);
        case ActionType::systemAction:
            co_return co_await systemAction(text(u"systemCommand"));
        case ActionType::zoom:
            co_return co_await sendToWindow(u"Zoom"_s, zoomKeys(text(u"zoomCommand")));
        case ActionType::discord:
            co_return co_await sendToWindow(u"Discord"_s, discordKeys(text(u"discordCommand")));
        default:
            break;
    }
    co_return ActionReply::failed(u"Execution error: unknown action type"_s);
}

QCoro::Task<ActionReply> LinuxDesktopActions::shell(QString command) {
    if (dangerPattern().match(command).hasMatch()) {
        co_return ActionReply::failed(u"Blocked: command matched a dangerous pattern"_s);
    }
    // The tile's command is the user's own: /bin/sh reads it, as cmd.exe does on Windows.
    const QStringList arguments = {u"-c"_s, command};
    const platform::ProcessResult result = co_await runProgram(m_processes, u"/bin/sh"_s, arguments);
    if (result.timedOut) {
        const auto limit =
            std::chrono::duration_cast<std::chrono::seconds>(platform::ProcessRunner::kDefaultTimeLimit);
        co_return ActionReply::failed(u"Command timed out after "_s + QString::number(limit.count()) +
                                      u" s and was stopped"_s);
    }
    if (result.exitCode != 0) {
        const QString error = outputText(result.standardError).trimmed();
        co_return ActionReply::failed(error.isEmpty() ? u"Exit "_s + QString::number(result.exitCode)
                                                      : error);
    }
    const QString output = outputText(result.standardOutput).trimmed();
    if (output.isEmpty()) co_return ActionReply::success(u"$ "_s + command + u" \u2192 exit 0"_s);
    co_return ActionReply::success(output.section(u'\n', -1));
}

QCoro::Task<ActionReply> LinuxDesktopActions::hotkey(QJsonObject config) {
    const QString key = configText(config, ActionType::hotkey, u"hotkeyKey").toLower().trimmed();
    if (key.isEmpty()) co_return ActionReply::failed(u"No key specified"_s);
    const std::optional<QString> name = hotkeyKeyName(key);
    if (!name) co_return ActionReply::failed(u"Unsupported key: "_s + key);
    QList<Modifier> modifiers;
    if (configFlag(config, u"hotkeyCtrl")) modifiers << Modifier::control;
    if (configFlag(config, u"hotkeyShift")) modifiers << Modifier::shift;
    if (configFlag(config, u"hotkeyOpt")) modifiers << Modifier::alt;
    if (configFlag(config, u"hotkeyCmd")) modifiers << Modifier::super;
    co_return keyReply(m_keys.pressKey(*name, modifiers), u"Triggered hotkey"_s);
}

QCoro::Task<ActionReply> LinuxDesktopActions::media(QString command, QString preferredPlayer) {
    co_return co_await m_media.send(std::move(command), std::move(preferredPlayer));
}

QCoro::Task<ActionReply> LinuxDesktopActions::changeBrightness(int step) {
    const QString message = step >= 0 ? u"Brightness Up"_s : u"Brightness Down"_s;
    if (m_options.findProgram(u"brightnessctl"_s).isEmpty())
        co_return notAvailableOnLinux(u"brightness needs brightnessctl"_s);
    const QString amount = QString::number(std::abs(step)) + (step >= 0 ? u"%+"_s : u"%-"_s);
    const QStringList arguments = {u"--class=backlight"_s, u"set"_s, amount};
    if (auto failed =
            co_await runInstalled(u"brightnessctl"_s, arguments, u"The brightness could not be changed"_s))
        co_return *failed;
    co_return ActionReply::success(message);
}

QCoro::Task<ActionReply> LinuxDesktopActions::keyboardBrightness(int step) {
    if (m_options.findProgram(u"brightnessctl"_s).isEmpty())
        co_return notAvailableOnLinux(u"keyboard brightness needs brightnessctl"_s);
    const QString amount = QString::number(std::abs(step)) + (step >= 0 ? u"%+"_s : u"%-"_s);
    // brightnessctl matches the device name itself; no shell sees the pattern.
    const QStringList arguments = {u"--device=*::kbd_backlight"_s, u"set"_s, amount};
    if (auto failed = co_await runInstalled(u"brightnessctl"_s, arguments,
                                            u"This keyboard has no adjustable backlight"_s))
        co_return *failed;
    co_return ActionReply::success(step >= 0 ? u"Keyboard brightness up"_s : u"Keyboard brightness down"_s);
}

QCoro::Task<ActionReply> LinuxDesktopActions::screenshot() {
    if (!m_options.saveScreenshot || !m_options.picturesFolder)
        co_return notAvailableOnLinux(u"screenshots need the companion's window system"_s);
    const QString folder = m_options.picturesFolder();
    if (!QDir().mkpath(folder))
        co_return ActionReply::failed(u"Screenshot failed: cannot create "_s + folder);
    const QString stamp = m_options.localTime().toString(u"yyyy-MM-dd'T'HH-mm-ss"_s);
    const QString path = folder + u"/Screenshot_"_s + stamp + u".png"_s;
    QFuture<std::optional<QString>> saving = QtConcurrent::run(m_options.saveScreenshot, path);
    if (const std::optional<QString> error = co_await saving)
        co_return ActionReply::failed(u"Screenshot failed: "_s + *error);
    co_return ActionReply::success(u"Screenshot saved to "_s + QFileInfo(folder).fileName());
}

QCoro::Task<ActionReply> LinuxDesktopActions::sendToWindow(QString app, std::optional<Keys> keys) {
    if (!keys) co_return ActionReply::failed(u"Unknown "_s + app + u" command"_s);
    if (const std::optional<QString> error = m_keys.activateWindow(app))
        co_return ActionReply::failed(*error);
    // The window manager needs a moment to hand the focus over, as on Windows.
    co_await QCoro::sleepFor(std::chrono::milliseconds(100));
    co_return keyReply(m_keys.pressKey(keys->first, keys->second), app + u": executed action"_s);
}

QCoro::Task<std::optional<ActionReply>> LinuxDesktopActions::launchFirstOf(QStringList programs,
                                                                           QString success) {
    for (const QString& program : programs) {
        const QString path = m_options.findProgram(program);
        if (path.isEmpty()) continue;
        const QStringList noArguments;
        if (const std::optional<QString> error = co_await m_options.launch(path, noArguments))
            co_return ActionReply::failed(u"Couldn\u2019t open "_s + program + u": "_s + *error);
        co_return ActionReply::success(success);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ActionReply>> LinuxDesktopActions::runInstalled(QString program,
                                                                          QStringList arguments,
                                                                          QString failure) {
    if (m_options.findProgram(program).isEmpty())
        co_return notAvailableOnLinux(program + u" is not installed"_s);
    const platform::ProcessResult result = co_await runProgram(m_processes, program, arguments);
    if (result.exitCode == 0) co_return std::nullopt;
    const QString error = outputText(result.standardError).trimmed().section(u'\n', 0, 0);
    co_return ActionReply::failed(error.isEmpty() ? failure : failure + u": "_s + error);
}

}  // namespace corvanta::exec
