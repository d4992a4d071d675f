import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The action's own settings, in a form that depends on the action type. It keeps nothing: every
// field shows the configuration it is given and reports the changed configuration through `edited`.
ColumnLayout {
    id: fields

    required property string actionType
    required property var config
    // {id, name} of every deck, for the deck switch.
    property var decks: []
    // A macro's step shows no step editor of its own: steps do not nest.
    property bool nested: false

    signal edited(var config)

    spacing: 12
    Layout.fillWidth: true

    readonly property var _mediaChoices: [
        { text: "Play / Pause", value: "playpause" },
        { text: "Next track", value: "next" },
        { text: "Previous track", value: "previous" },
    ]
    readonly property var _methodChoices: ["GET", "POST", "PUT", "PATCH", "DELETE"].map(m => ({ text: m, value: m }))
    readonly property var _obsChoices: [
        { text: "Toggle Recording", value: "toggleRecord" },
        { text: "Pause/Resume Recording", value: "toggleRecordPause" },
        { text: "Toggle Streaming", value: "toggleStream" },
        { text: "Toggle Virtual Camera", value: "toggleVirtualCam" },
        { text: "Switch Scene", value: "switchScene" },
        { text: "Toggle Mute Audio Source", value: "toggleMuteAudio" },
        { text: "Start Replay Buffer", value: "startReplayBuffer" },
        { text: "Save Replay Buffer", value: "saveReplayBuffer" },
    ]
    readonly property string _obsCommand: {
        const value = config ? config.obsCommand : undefined
        return value === undefined || value === null ? "toggleRecord" : String(value)
    }

    component TextKey: ConfigTextField {
        config: fields.config
        onEdited: (config) => fields.edited(config)
    }
    component ChoiceKey: ConfigChoiceField {
        config: fields.config
        onEdited: (config) => fields.edited(config)
    }

    TextKey {
        visible: fields.actionType === "openApp"
        key: "appName"; caption: "App name"; hint: "Safari"
    }
    TextKey {
        visible: fields.actionType === "openUrl" || fields.actionType === "meeting"
        key: "url"; caption: "URL"; hint: "https://"
    }
    TextKey {
        visible: fields.actionType === "shortcut"
        key: "shortcutName"; caption: "Shortcut name"; hint: "My Shortcut"
    }
    TextKey {
        visible: fields.actionType === "shell"
        key: "command"; caption: "Command"; multiline: true; monospace: true
    }
    TextKey {
        visible: fields.actionType === "snippet"
        key: "text"; caption: "Text to paste"; multiline: true
    }
    ChoiceKey {
        visible: fields.actionType === "media"
        key: "mediaCommand"; caption: "Media command"; choices: fields._mediaChoices; fallback: "playpause"
    }
    TextKey {
        visible: fields.actionType === "timer"
        key: "minutes"; caption: "Minutes"; number: true
    }
    ChoiceKey {
        visible: fields.actionType === "switchPage"
        key: "targetDeckId"; caption: "Go to deck"
        choices: fields.decks.map(d => ({ text: d.name, value: d.id }))
    }
    TextKey {
        visible: fields.actionType === "delay"
        key: "ms"; caption: "Delay (ms)"; number: true
    }

    // Webhook
    ChoiceKey {
        visible: fields.actionType === "webhook"
        key: "method"; caption: "Method"; choices: fields._methodChoices; fallback: "POST"
        normalize: (value) => {
            const upper = value.toUpperCase()
            return ["GET", "POST", "PUT", "PATCH", "DELETE"].includes(upper) ? upper : "POST"
        }
    }
    TextKey {
        visible: fields.actionType === "webhook"
        key: "url"; caption: "URL"; hint: "https://example.com/hooks/lights"
    }
    TextKey {
        visible: fields.actionType === "webhook"
        key: "headers"; caption: "Headers (JSON)"; multiline: true; monospace: true
        hint: "{\"Authorization\": \"Bearer ...\"}"
    }
    TextKey {
        visible: fields.actionType === "webhook"
        key: "body"; caption: "Body (JSON)"; multiline: true; monospace: true
        hint: "{\"action\": \"turn_on\"}"
    }

    // OBS
    ChoiceKey {
        visible: fields.actionType === "obs"
        key: "obsCommand"; caption: "OBS Command"; choices: fields._obsChoices; fallback: "toggleRecord"
    }
    TextKey {
        visible: fields.actionType === "obs" && fields._obsCommand === "switchScene"
        key: "obsScene"; caption: "Scene Name"; hint: "e.g. Game Capture"
    }
    TextKey {
        visible: fields.actionType === "obs" && fields._obsCommand === "toggleMuteAudio"
        key: "obsSource"; caption: "Audio Source Name"; hint: "e.g. Desktop Audio"
    }
    ObsSetupCard {
        visible: fields.actionType === "obs"
    }

    Loader {
        active: fields.actionType === "macro" && !fields.nested
        visible: active
        Layout.fillWidth: true
        sourceComponent: MacroStepEditor {
            steps: Array.isArray(fields.config.actions) ? fields.config.actions : []
            decks: fields.decks
            onStepsEdited: (steps) => {
                const copy = Object.assign({}, fields.config)
                copy.actions = steps
                fields.edited(copy)
            }
        }
    }

    Label {
        visible: !fields.hasFields
        text: "This action has no settings."
        color: Qt.rgba(1, 1, 1, 0.45)
        font.pixelSize: 12
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }

    readonly property bool hasFields: ["openApp", "openUrl", "meeting", "shortcut", "shell", "snippet", "media",
        "timer", "switchPage", "delay", "macro", "webhook", "obs"].includes(actionType)
}
