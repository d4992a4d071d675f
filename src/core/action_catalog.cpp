#include "action_catalog.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

using T = ActionType;

ActionDef entry(ActionType type, QString label, QString description, QString icon, QString color,
                QJsonObject config = {}) {
    return ActionDef{.type = type,
                     .label = std::move(label),
                     .description = std::move(description),
                     .icon = std::move(icon),
                     .color = std::move(color),
                     .sensitive = false,
                     .config = std::move(config)};
}

ActionDef obsEntry(QString label, QString description, QString icon, QString command) {
    return entry(T::obs, std::move(label), std::move(description), std::move(icon), u"coral"_s,
                 {{u"obsCommand"_s, std::move(command)}, {u"obsScene"_s, u""_s}, {u"obsSource"_s, u""_s}});
}

QList<ActionDef> buildCatalog() {
    QList<ActionDef> list = {
        entry(T::brightnessDown, u"Dim"_s, u"Screen brightness -"_s, u"brightnessDown"_s, u"ink"_s),
        entry(T::brightnessUp, u"Bright"_s, u"Screen brightness +"_s, u"brightnessUp"_s, u"ink"_s),
        entry(T::dictation, u"Dictation"_s, u"Start dictation"_s, u"mic"_s, u"ink"_s),
        entry(T::kbBrightnessDown, u"KB Dim"_s, u"Keyboard brightness -"_s, u"keyboardDim"_s, u"ink"_s),
        entry(T::kbBrightnessUp, u"KB Bright"_s, u"Keyboard brightness +"_s, u"keyboardBright"_s, u"ink"_s),
        entry(T::media, u"Previous"_s, u"Previous track"_s, u"skipPrevious"_s, u"ink"_s,
              {{u"mediaCommand"_s, u"previous"_s}}),
        entry(T::media, u"Play"_s, u"Play / Pause"_s, u"play"_s, u"ink"_s,
              {{u"mediaCommand"_s, u"playpause"_s}}),
        entry(T::media, u"Next"_s, u"Next track"_s, u"skipNext"_s, u"ink"_s,
              {{u"mediaCommand"_s, u"next"_s}}),
        entry(T::muteSystem, u"Mute"_s, u"Mute system volume"_s, u"volumeOff"_s, u"ink"_s),
        entry(T::volumeDown, u"Vol -"_s, u"Volume down"_s, u"volumeDown"_s, u"ink"_s),
        entry(T::volumeUp, u"Vol +"_s, u"Volume up"_s, u"volumeUp"_s, u"ink"_s),
        entry(T::muteMic, u"Mute Mic"_s, u"Toggle microphone"_s, u"micOff"_s, u"ink"_s),
        entry(T::toggleCamera, u"Camera"_s, u"Toggle camera"_s, u"video"_s, u"ink"_s),
        entry(T::screenshot, u"Screenshot"_s, u"Take a screenshot"_s, u"screenshot"_s, u"ink"_s),
        entry(T::shortcut, u"Run Shortcut"_s, u"Trigger a macOS Shortcut"_s, u"wand"_s, u"violet"_s,
              {{u"shortcutName"_s, u"My Shortcut"_s}}),
        entry(T::shell, u"Shell command"_s, u"Run a terminal command"_s, u"terminal"_s, u"ink"_s,
              {{u"command"_s, u"echo hello"_s}}),
        entry(T::snippet, u"Paste text"_s, u"Type a saved snippet"_s, u"type"_s, u"amber"_s,
              {{u"text"_s, u"Thanks so much!"_s}}),
        entry(T::delay, u"Delay"_s, u"Pause execution for a duration"_s, u"timer"_s, u"amber"_s,
              {{u"ms"_s, 1000}}),
        entry(T::macro, u"Macro"_s, u"Run multiple actions in sequence"_s, u"layers"_s, u"violet"_s,
              {{u"actions"_s, QJsonArray()}}),
        entry(T::statCpu, u"CPU Load"_s, u"Live CPU usage of the PC/Mac"_s, u"cpu"_s, u"teal"_s),
        entry(T::statBattery, u"Battery"_s, u"Live battery percentage"_s, u"battery"_s, u"green"_s),
        entry(T::timer, u"Timer"_s, u"Start a countdown timer"_s, u"timer"_s, u"amber"_s,
              {{u"minutes"_s, 5}}),
        entry(T::switchPage, u"Switch Deck"_s, u"Navigate to another deck"_s, u"grid"_s, u"blue"_s,
              {{u"targetDeckId"_s, u""_s}}),
        entry(T::webhook, u"Webhook"_s, u"Trigger a REST API"_s, u"globe"_s, u"blue"_s,
              {{u"method"_s, u"POST"_s},
               {u"url"_s, u"https://"_s},
               {u"headers"_s, u"{}"_s},
               {u"body"_s, u"{}"_s}}),
        entry(T::openUrl, u"Open URL"_s, u"Open a web link"_s, u"globe"_s, u"blue"_s,
              {{u"url"_s, u"https://"_s}}),
        entry(T::meeting, u"Join Meeting"_s, u"Join Zoom/Meet"_s, u"monitorPlay"_s, u"blue"_s,
              {{u"url"_s, u"https://"_s}}),
        entry(T::openApp, u"Launch App"_s, u"Launch a macOS app"_s, u"appWindow"_s, u"blue"_s,
              {{u"appName"_s, u"Safari"_s}}),
        entry(T::hotkey, u"Hotkey"_s, u"Trigger a keyboard shortcut"_s, u"keyboard"_s, u"violet"_s,
              {{u"hotkeyKey"_s, u"c"_s},
               {u"hotkeyCmd"_s, true},
               {u"hotkeyShift"_s, false},
               {u"hotkeyOpt"_s, false},
               {u"hotkeyCtrl"_s, false}}),
        entry(T::systemAction, u"System Action"_s, u"Sleep, lock, toggle dark mode..."_s, u"settings"_s,
              u"ink"_s, {{u"systemCommand"_s, u"sleep"_s}}),
        obsEntry(u"Toggle Recording"_s, u"Start or stop OBS recording"_s, u"record"_s, u"toggleRecord"_s),
        obsEntry(u"Pause Recording"_s, u"Pause/Resume OBS recording"_s, u"pauseCircle"_s, u"toggleRecordPause"_s),
        obsEntry(u"Toggle Streaming"_s, u"Start or stop OBS stream"_s, u"broadcast"_s, u"toggleStream"_s),
        obsEntry(u"Toggle Virtual Cam"_s, u"Start/Stop virtual camera"_s, u"virtualCam"_s, u"toggleVirtualCam"_s),
        obsEntry(u"Switch Scene"_s, u"Change program scene"_s, u"switchScene"_s, u"switchScene"_s),
        obsEntry(u"Toggle Audio"_s, u"Mute/unmute audio source"_s, u"mic"_s, u"toggleMuteAudio"_s),
        obsEntry(u"Start Replay"_s, u"Start OBS replay buffer"_s, u"replay"_s, u"startReplayBuffer"_s),
        obsEntry(u"Save Replay"_s, u"Save OBS replay buffer"_s, u"save"_s, u"saveReplayBuffer"_s),
        entry(T::spotify, u"Spotify"_s, u"Play playlists or control volume"_s, u"music"_s, u"teal"_s,
              {{u"spotifyCommand"_s, u"playpause"_s}, {u"spotifyUri"_s, u""_s}}),
        entry(T::zoom, u"Zoom Control"_s, u"Toggle Zoom mic, video, screen share"_s, u"monitorPlay"_s,
              u"blue"_s, {{u"zoomCommand"_s, u"muteMic"_s}}),
        entry(T::discord, u"Discord Control"_s, u"Mute, deafen, or toggle overlay"_s, u"messageSquare"_s,
              u"blue"_s, {{u"discordCommand"_s, u"muteMic"_s}}),
        entry(T::smartHome, u"Smart Home"_s, u"Trigger Home Assistant/IFTTT"_s, u"home"_s, u"amber"_s,
              {{u"smartHomeProvider"_s, u"homeAssistant"_s},
               // Home Assistant's default port on this machine.
               {u"smartHomeUrl"_s, u"http://localhost:8123/api"_s},
               {u"smartHomeToken"_s, u""_s},
               {u"smartHomeEntity"_s, u""_s},
               {u"smartHomeCommand"_s, u"toggle"_s}}),
        entry(T::openFolder, u"Open Folder"_s, u"Open a folder in Finder"_s, u"folder"_s, u"blue"_s,
              {{u"folderPath"_s, u"/Users"_s}}),
        entry(T::toggleRecording, u"Record"_s, u"Start or stop screen recording"_s, u"video"_s, u"coral"_s),
    };
    // Arbitrary commands are the one action the companion guards on first use.
    for (ActionDef& def : list) def.sensitive = def.type == T::shell;
    return list;
}

}  // namespace

const QList<ActionDef>& catalogActions() {
    static const QList<ActionDef> list = buildCatalog();
    return list;
}

const ActionDef& actionDef(ActionType type) {
    static const std::array<qsizetype, kActionTypeCount> firstIndex = [] {
        std::array<qsizetype, kActionTypeCount> index;
        index.fill(-1);
        const QList<ActionDef>& list = catalogActions();
        for (qsizetype i = list.size() - 1; i >= 0; --i) index[static_cast<size_t>(list[i].type)] = i;
        return index;
    }();
    // Every type has an entry; fall back to the first entry rather than index out of range.
    const qsizetype i = firstIndex[static_cast<size_t>(type)];
    return catalogActions()[i < 0 ? 0 : i];
}

ActionDef installedAppEntry(const QString& name, const QString& path, bool isSystem, qint64 modified) {
    return ActionDef{.type = ActionType::openApp,
                     .label = name,
                     .description = u"Launch "_s + name,
                     .icon = u"appWindow"_s,
                     .color = u"blue"_s,
                     .sensitive = false,
                     .config = {{u"appName"_s, name},
                                {u"appPath"_s, path},
                                {u"isSystem"_s, isSystem},
                                {u"modified"_s, modified}}};
}

}  // namespace corvanta
