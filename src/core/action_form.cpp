#include "action_form.h"

#include "action_config.h"

using namespace Qt::StringLiterals;

namespace corvanta {

namespace {

using Kind = FormRow::Kind;
using T = ActionType;

FormRow field(QString label, QString key, QString hint = {}) {
    FormRow row;
    row.kind = Kind::field;
    row.label = std::move(label);
    row.key = std::move(key);
    row.hint = std::move(hint);
    return row;
}

FormRow numberField(QString label, QString key) {
    FormRow row = field(std::move(label), std::move(key));
    row.number = true;
    return row;
}

FormRow multiline(QString label, QString key, QString hint = {}, bool monospace = false) {
    FormRow row = field(std::move(label), std::move(key), std::move(hint));
    row.multiline = true;
    row.monospace = monospace;
    return row;
}

// A drop-down showing the key's default (from the configuration table) while the key is absent.
FormRow choice(ActionType type, QString label, QString key, QList<FormChoice> choices) {
    FormRow row;
    row.kind = Kind::choice;
    row.label = std::move(label);
    row.defaultValue = configText(QJsonObject(), type, key);
    row.key = std::move(key);
    row.choices = std::move(choices);
    return row;
}

QString command(const QJsonObject& config, ActionType type, QStringView key) {
    return configText(config, type, key);
}

QList<FormRow> hotkeyForm(FormEditor editor) {
    QList<FormRow> rows;
    FormRow modifiers;
    modifiers.kind = Kind::modifiers;
    modifiers.label = u"Modifiers"_s;
    if (editor == FormEditor::computer) {
        FormRow recorder;
        recorder.kind = Kind::hotkeyRecorder;
        recorder.label = u"Shortcut"_s;
        rows << recorder;
        // A PC keyboard's names first: the Alt key is stored as "Opt", the Windows key as "Cmd".
        modifiers.choices = {{u"Ctrl"_s, u"hotkeyCtrl"_s},
                             {u"Shift"_s, u"hotkeyShift"_s},
                             {u"Alt/Opt"_s, u"hotkeyOpt"_s},
                             {u"Win/Cmd"_s, u"hotkeyCmd"_s}};
    } else {
        modifiers.choices = {{u"Cmd"_s, u"hotkeyCmd"_s},
                             {u"Shift"_s, u"hotkeyShift"_s},
                             {u"Opt"_s, u"hotkeyOpt"_s},
                             {u"Ctrl"_s, u"hotkeyCtrl"_s}};
    }
    rows << field(u"Key"_s, u"hotkeyKey"_s, u"e.g. c, Space, Return, Escape"_s) << modifiers;
    return rows;
}

QList<FormRow> obsForm(const QJsonObject& config) {
    QList<FormRow> rows = {choice(T::obs, u"OBS Command"_s, u"obsCommand"_s,
                                  {{u"Toggle Recording"_s, u"toggleRecord"_s},
                                   {u"Pause/Resume Recording"_s, u"toggleRecordPause"_s},
                                   {u"Toggle Streaming"_s, u"toggleStream"_s},
                                   {u"Toggle Virtual Camera"_s, u"toggleVirtualCam"_s},
                                   {u"Switch Scene"_s, u"switchScene"_s},
                                   {u"Toggle Mute Audio Source"_s, u"toggleMuteAudio"_s},
                                   {u"Start Replay Buffer"_s, u"startReplayBuffer"_s},
                                   {u"Save Replay Buffer"_s, u"saveReplayBuffer"_s}})};
    const QString obsCommand = command(config, T::obs, u"obsCommand");
    if (obsCommand == u"switchScene"_s) rows << field(u"Scene Name"_s, u"obsScene"_s, u"e.g. Game Capture"_s);
    if (obsCommand == u"toggleMuteAudio"_s)
        rows << field(u"Audio Source Name"_s, u"obsSource"_s, u"e.g. Desktop Audio"_s);
    FormRow help;
    help.kind = Kind::obsHelp;
    rows << help;
    return rows;
}

QList<FormRow> smartHomeForm(const QJsonObject& config) {
    QList<FormRow> rows = {choice(T::smartHome, u"Provider"_s, u"smartHomeProvider"_s,
                                  {{u"Home Assistant"_s, u"homeAssistant"_s},
                                   {u"IFTTT Webhook"_s, u"ifttt"_s},
                                   {u"Generic API"_s, u"webhook"_s}})};
    const QString provider = command(config, T::smartHome, u"smartHomeProvider");
    if (provider == u"homeAssistant"_s) {
        FormRow token = field(u"Access Token"_s, u"smartHomeToken"_s, u"Long-lived access token"_s);
        token.secret = true;
        rows << field(u"HA URL"_s, u"smartHomeUrl"_s, u"http://localhost:8123"_s) << token
             << field(u"Entity ID"_s, u"smartHomeEntity"_s, u"light.living_room"_s)
             << choice(T::smartHome, u"Command"_s, u"smartHomeCommand"_s,
                       {{u"Toggle"_s, u"toggle"_s}, {u"Turn On"_s, u"turn_on"_s}, {u"Turn Off"_s, u"turn_off"_s}});
    } else if (provider == u"ifttt"_s) {
        rows << field(u"Webhook URL"_s, u"smartHomeUrl"_s, u"https://maker.ifttt.com/trigger/{event}/with/key/{key}"_s);
    } else if (provider == u"webhook"_s) {
        rows << field(u"Webhook URL"_s, u"smartHomeUrl"_s, u"https://"_s)
             << multiline(u"JSON Body (optional)"_s, u"smartHomeToken"_s);
    }
    return rows;
}

QList<FormRow> webhookForm() {
    FormRow method = choice(T::webhook, u"Method"_s, u"method"_s,
                            {{u"GET"_s, u"GET"_s},
                             {u"POST"_s, u"POST"_s},
                             {u"PUT"_s, u"PUT"_s},
                             {u"PATCH"_s, u"PATCH"_s},
                             {u"DELETE"_s, u"DELETE"_s}});
    method.lenient = true;  // the executor reads the method without regard to case
    return {method, field(u"URL"_s, u"url"_s, u"https://example.com/hooks/lights"_s),
            multiline(u"Headers (JSON)"_s, u"headers"_s, u"{\"Authorization\": \"Bearer ...\"}"_s, true),
            multiline(u"Body (JSON)"_s, u"body"_s, u"{\"action\": \"turn_on\"}"_s, true)};
}

}  // namespace

QList<FormRow> actionForm(ActionType type, const QJsonObject& config, FormEditor editor) {
    switch (type) {
        case T::openApp:
            return {field(u"App name"_s, u"appName"_s, u"Safari"_s)};
        case T::openUrl:
        case T::meeting:
            return {field(u"URL"_s, u"url"_s, u"https://"_s)};
        case T::shortcut:
            return {field(u"Shortcut name"_s, u"shortcutName"_s, u"My Shortcut"_s)};
        case T::shell:
            return {multiline(u"Command"_s, u"command"_s, {}, true)};
        case T::snippet:
            return {multiline(u"Text to paste"_s, u"text"_s)};
        case T::media:
            return {choice(T::media, u"Media command"_s, u"mediaCommand"_s,
                           {{u"Play / Pause"_s, u"playpause"_s},
                            {u"Next track"_s, u"next"_s},
                            {u"Previous track"_s, u"previous"_s}})};
        case T::timer:
            return {numberField(u"Minutes"_s, u"minutes"_s)};
        case T::switchPage: {
            FormRow decks;
            decks.kind = Kind::deckChoice;
            decks.label = u"Go to deck"_s;
            decks.key = u"targetDeckId"_s;
            return {decks};
        }
        case T::delay:
            return {numberField(u"Delay (ms)"_s, u"ms"_s)};
        case T::macro: {
            FormRow steps;
            steps.kind = Kind::macroSteps;
            steps.key = u"actions"_s;
            return {steps};
        }
        case T::webhook:
            // The phone's editor has no web-hook form.
            if (editor == FormEditor::computer) return webhookForm();
            return {};
        case T::hotkey:
            return hotkeyForm(editor);
        case T::systemAction:
            return {choice(T::systemAction, u"System command"_s, u"systemCommand"_s,
                           {{u"Sleep PC/Mac"_s, u"sleep"_s},
                            {u"Lock Screen"_s, u"lock"_s},
                            {u"Empty Trash"_s, u"emptyTrash"_s},
                            {u"Start Screen Saver"_s, u"screensaver"_s},
                            {u"Toggle Dark Mode"_s, u"toggleDarkMode"_s},
                            {u"Log Out"_s, u"logout"_s},
                            {u"Restart"_s, u"restart"_s},
                            {u"Shut Down"_s, u"shutdown"_s}})};
        case T::obs:
            return obsForm(config);
        case T::spotify: {
            QList<FormRow> rows = {choice(T::spotify, u"Spotify Command"_s, u"spotifyCommand"_s,
                                          {{u"Play / Pause"_s, u"playpause"_s},
                                           {u"Next track"_s, u"next"_s},
                                           {u"Previous track"_s, u"previous"_s},
                                           {u"Volume Up (+10%)"_s, u"volumeUp"_s},
                                           {u"Volume Down (-10%)"_s, u"volumeDown"_s},
                                           {u"Play Track/Playlist URI"_s, u"playUri"_s}})};
            if (command(config, T::spotify, u"spotifyCommand") == u"playUri"_s)
                rows << field(u"Spotify URI"_s, u"spotifyUri"_s, u"spotify:playlist:..."_s);
            return rows;
        }
        case T::zoom:
            return {choice(T::zoom, u"Zoom Command"_s, u"zoomCommand"_s,
                           {{u"Toggle Microphone"_s, u"muteMic"_s},
                            {u"Toggle Video"_s, u"toggleVideo"_s},
                            {u"Toggle Screen Share"_s, u"shareScreen"_s},
                            {u"Leave Meeting"_s, u"leaveMeeting"_s}})};
        case T::discord:
            return {choice(T::discord, u"Discord Command"_s, u"discordCommand"_s,
                           {{u"Toggle Mute"_s, u"muteMic"_s},
                            {u"Toggle Deafen"_s, u"deafen"_s},
                            {u"Toggle Overlay"_s, u"toggleOverlay"_s}})};
        case T::smartHome:
            return smartHomeForm(config);
        case T::openFolder: {
            FormRow folder = field(u"Folder Path"_s, u"folderPath"_s, u"/Users/username/Documents"_s);
            folder.browseFolder = editor == FormEditor::computer;
            return {folder};
        }
        case T::volumeUp:
        case T::volumeDown:
        case T::muteMic:
        case T::muteSystem:
        case T::toggleCamera:
        case T::brightnessUp:
        case T::brightnessDown:
        case T::kbBrightnessUp:
        case T::kbBrightnessDown:
        case T::dictation:
        case T::screenshot:
        case T::statCpu:
        case T::statBattery:
        case T::toggleRecording:
            break;
    }
    return {};
}

QString formRowKindName(FormRow::Kind kind) {
    switch (kind) {
        case Kind::field:
            return u"field"_s;
        case Kind::choice:
            return u"choice"_s;
        case Kind::modifiers:
            return u"modifiers"_s;
        case Kind::hotkeyRecorder:
            return u"hotkeyRecorder"_s;
        case Kind::deckChoice:
            return u"deckChoice"_s;
        case Kind::macroSteps:
            return u"macro"_s;
        case Kind::obsHelp:
            return u"obsHelp"_s;
    }
    return {};
}

}  // namespace corvanta
