import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The configuration form of a tile's action: the fields, choices and check boxes its action type
// reads. Every edit hands a copy of the tile with the new configuration to edited().
Column {
    id: form
    objectName: "configFields"

    property var tile: null
    // Every deck as {id, name}, for "Go to deck".
    property var decks: []

    signal edited(var tile)

    readonly property var config: tile && tile.actionConfig ? tile.actionConfig : ({})
    readonly property string actionType: tile && tile.actionType ? tile.actionType : "openApp"
    // The form's shape changes only with the type, the chosen command or provider, and the decks;
    // a typed character must not rebuild the fields (and lose the one being typed in).
    readonly property string formKey: [actionType, _value(config, "obsCommand", "toggleRecord"),
        _value(config, "spotifyCommand", "playpause"), _value(config, "smartHomeProvider", "homeAssistant"),
        JSON.stringify(decks)].join("|")
    property var rows: []
    onFormKeyChanged: rows = _rowsFor(actionType, config)
    Component.onCompleted: rows = _rowsFor(actionType, config)

    spacing: 10

    function _set(key, value) {
        const next = Object.assign({}, tile)
        next.actionConfig = Object.assign({}, config)
        next.actionConfig[key] = value
        edited(next)
    }

    function _items(pairs) {
        const items = []
        for (let i = 0; i < pairs.length; i += 2)
            items.push({ text: pairs[i], value: pairs[i + 1] })
        return items
    }

    function _field(label, key, hint, number, mono, multiline) {
        return { kind: "field", label: label, key: key, hint: hint || "", number: number === true,
                 mono: mono === true, multiline: multiline === true }
    }

    function _choice(label, key, defaultValue, pairs) {
        return { kind: "choice", label: label, key: key, defaultValue: defaultValue, items: _items(pairs) }
    }

    function _value(cfg, key, defaultValue) {
        return cfg[key] === undefined || cfg[key] === null ? defaultValue : String(cfg[key])
    }

    // The form of each action type, top to bottom.
    function _rowsFor(type, cfg) {
        switch (type) {
        case "openApp": return [_field("App name", "appName", "Safari")]
        case "openUrl":
        case "meeting": return [_field("URL", "url", "https://")]
        case "shortcut": return [_field("Shortcut name", "shortcutName", "My Shortcut")]
        case "shell": return [_field("Command", "command", "", false, true, true)]
        case "snippet": return [_field("Text to paste", "text", "", false, false, true)]
        case "media":
            return [_choice("Media command", "mediaCommand", "playpause",
                            ["Play / Pause", "playpause", "Next track", "next", "Previous track", "previous"])]
        case "timer": return [_field("Minutes", "minutes", "", true)]
        case "switchPage": {
            const pairs = []
            for (const deck of decks)
                pairs.push(deck.name, deck.id)
            return [_choice("Go to deck", "targetDeckId", "", pairs)]
        }
        case "delay": return [_field("Delay (ms)", "ms", "", true)]
        case "macro": return [{ kind: "macro" }]
        case "hotkey":
            return [_field("Key", "hotkeyKey", "e.g. c, Space, Return, Escape"), { kind: "modifiers" }]
        case "systemAction":
            return [_choice("System command", "systemCommand", "sleep",
                            ["Sleep PC/Mac", "sleep", "Lock Screen", "lock", "Empty Trash", "emptyTrash",
                             "Start Screen Saver", "screensaver", "Toggle Dark Mode", "toggleDarkMode",
                             "Log Out", "logout", "Restart", "restart", "Shut Down", "shutdown"])]
        case "obs": {
            const rows = [_choice("OBS Command", "obsCommand", "toggleRecord",
                                  ["Toggle Recording", "toggleRecord", "Pause/Resume Recording", "toggleRecordPause",
                                   "Toggle Streaming", "toggleStream", "Toggle Virtual Camera", "toggleVirtualCam",
                                   "Switch Scene", "switchScene", "Toggle Mute Audio Source", "toggleMuteAudio",
                                   "Start Replay Buffer", "startReplayBuffer", "Save Replay Buffer", "saveReplayBuffer"])]
            const command = _value(cfg, "obsCommand", "toggleRecord")
            if (command === "switchScene")
                rows.push(_field("Scene Name", "obsScene", "e.g. Game Capture"))
            if (command === "toggleMuteAudio")
                rows.push(_field("Audio Source Name", "obsSource", "e.g. Desktop Audio"))
            rows.push({ kind: "obsHelp" })
            return rows
        }
        case "spotify": {
            const rows = [_choice("Spotify Command", "spotifyCommand", "playpause",
                                  ["Play / Pause", "playpause", "Next track", "next", "Previous track", "previous",
                                   "Volume Up (+10%)", "volumeUp", "Volume Down (-10%)", "volumeDown",
                                   "Play Track/Playlist URI", "playUri"])]
            if (_value(cfg, "spotifyCommand", "playpause") === "playUri")
                rows.push(_field("Spotify URI", "spotifyUri", "spotify:playlist:..."))
            return rows
        }
        case "zoom":
            return [_choice("Zoom Command", "zoomCommand", "muteMic",
                            ["Toggle Microphone", "muteMic", "Toggle Video", "toggleVideo",
                             "Toggle Screen Share", "shareScreen", "Leave Meeting", "leaveMeeting"])]
        case "discord":
            return [_choice("Discord Command", "discordCommand", "muteMic",
                            ["Toggle Mute", "muteMic", "Toggle Deafen", "deafen", "Toggle Overlay", "toggleOverlay"])]
        case "smartHome": {
            const rows = [_choice("Provider", "smartHomeProvider", "homeAssistant",
                                  ["Home Assistant", "homeAssistant", "IFTTT Webhook", "ifttt", "Generic API", "webhook"])]
            const provider = _value(cfg, "smartHomeProvider", "homeAssistant")
            if (provider === "homeAssistant") {
                rows.push(_field("HA URL", "smartHomeUrl", "http://localhost:8123"),
                          _field("Access Token", "smartHomeToken", "Long-lived access token"),
                          _field("Entity ID", "smartHomeEntity", "light.living_room"),
                          _choice("Command", "smartHomeCommand", "toggle",
                                  ["Toggle", "toggle", "Turn On", "turn_on", "Turn Off", "turn_off"]))
            } else if (provider === "ifttt") {
                rows.push(_field("Webhook URL", "smartHomeUrl", "https://maker.ifttt.com/trigger/{event}/with/key/{key}"))
            } else if (provider === "webhook") {
                rows.push(_field("Webhook URL", "smartHomeUrl", "https://"),
                          _field("JSON Body (optional)", "smartHomeToken", "", false, false, true))
            }
            return rows
        }
        case "openFolder": return [_field("Folder Path", "folderPath", "/Users/username/Documents")]
        default: return [{ kind: "none" }]
        }
    }

    Repeater {
        model: form.rows

        Loader {
            id: row
            required property var modelData
            width: form.width
            sourceComponent: {
                switch (modelData.kind) {
                case "field": return fieldRow
                case "choice": return choiceRow
                case "modifiers": return modifiersRow
                case "obsHelp": return obsHelpCard
                case "macro": return macroSteps
                default: return nothingRow
                }
            }

            Component {
                id: fieldRow
                PhoneConfigTextField {
                    label: row.modelData.label
                    key: row.modelData.key
                    hint: row.modelData.hint
                    number: row.modelData.number
                    mono: row.modelData.mono
                    multiline: row.modelData.multiline
                    config: form.config
                    onValueEdited: (key, value) => form._set(key, value)
                }
            }
            Component {
                id: choiceRow
                ConfigChoice {
                    label: row.modelData.label
                    key: row.modelData.key
                    defaultValue: row.modelData.defaultValue
                    items: row.modelData.items
                    config: form.config
                    onValueEdited: (key, value) => form._set(key, value)
                }
            }
        }
    }

    Component {
        id: nothingRow
        Text {
            text: "No extra configuration needed."
            color: "#8A93A6"
            font.pixelSize: 13
        }
    }

    Component {
        id: modifiersRow
        Column {
            topPadding: 2
            spacing: 8

            Text {
                text: "Modifiers"
                color: "white"
                font.pixelSize: 13
                font.bold: true
            }
            RowLayout {
                width: parent.width
                Repeater {
                    model: [["Cmd", "hotkeyCmd"], ["Shift", "hotkeyShift"], ["Opt", "hotkeyOpt"], ["Ctrl", "hotkeyCtrl"]]
                    ModCheck {
                        required property var modelData
                        Layout.fillWidth: true
                        label: modelData[0]
                        key: modelData[1]
                        config: form.config
                        onValueEdited: (key, value) => form._set(key, value)
                    }
                }
            }
        }
    }

    Component {
        id: obsHelpCard
        ObsHelpCard {}
    }

    Component {
        id: macroSteps
        MacroSteps {
            config: form.config
            decks: form.decks
            onStepsEdited: steps => form._set("actions", steps)
        }
    }
}
