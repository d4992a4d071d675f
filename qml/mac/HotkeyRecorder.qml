import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// Records a hotkey: a click (or Space) starts listening, the next key pressed with its modifiers
// is written to the hotkey's key and its four modifier flags at once. Escape stops listening and
// keeps what was there; keys a hotkey cannot press are ignored while it listens.
ColumnLayout {
    id: recorder

    property string caption: "Shortcut"
    required property var config

    signal edited(var config)

    readonly property bool recording: button.recording
    readonly property string shown: {
        const cfg = config || {}
        const key = cfg.hotkeyKey === undefined || cfg.hotkeyKey === null ? "" : String(cfg.hotkeyKey)
        if (key.trim() === "")
            return ""
        const parts = []
        if (cfg.hotkeyCtrl === true) parts.push("Ctrl")
        if (cfg.hotkeyShift === true) parts.push("Shift")
        if (cfg.hotkeyOpt === true) parts.push("Alt")
        if (cfg.hotkeyCmd === true) parts.push("Win")
        parts.push(key.length === 1 ? key.toUpperCase() : key.charAt(0).toUpperCase() + key.slice(1))
        return parts.join(" + ")
    }

    // The key's name as the hotkey stores it, or "" for a key it cannot press.
    function keyName(event) {
        switch (event.key) {
        case Qt.Key_Space: return "Space"
        case Qt.Key_Return:
        case Qt.Key_Enter: return "Return"
        case Qt.Key_Tab:
        case Qt.Key_Backtab: return "Tab"
        case Qt.Key_Escape: return "Escape"
        case Qt.Key_Up: return "Up"
        case Qt.Key_Down: return "Down"
        case Qt.Key_Left: return "Left"
        case Qt.Key_Right: return "Right"
        case Qt.Key_Backspace: return "Backspace"
        case Qt.Key_Delete: return "Delete"
        }
        if ((event.key >= Qt.Key_A && event.key <= Qt.Key_Z) || (event.key >= Qt.Key_0 && event.key <= Qt.Key_9))
            return String.fromCharCode(event.key).toLowerCase()
        // Other printable characters as typed, while no modifier changes what the text says.
        const plain = !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
        if (plain && event.text.length === 1 && event.text > " " && event.text !== "\u007f")
            return event.text
        return ""
    }

    function record(event) {
        const name = keyName(event)
        if (name === "")
            return false
        const copy = Object.assign({}, config)
        copy.hotkeyKey = name
        copy.hotkeyCtrl = (event.modifiers & Qt.ControlModifier) !== 0
        copy.hotkeyShift = (event.modifiers & Qt.ShiftModifier) !== 0
        copy.hotkeyOpt = (event.modifiers & Qt.AltModifier) !== 0
        copy.hotkeyCmd = (event.modifiers & Qt.MetaModifier) !== 0
        edited(copy)
        return true
    }

    spacing: 6
    Layout.fillWidth: true

    InspectorCaption {
        text: recorder.caption
        Layout.fillWidth: true
    }

    Button {
        id: button
        objectName: "hotkeyRecorder"
        property bool recording: false

        Layout.fillWidth: true
        font.capitalization: Font.MixedCase
        text: recording ? "Press the keys…" : recorder.shown !== "" ? recorder.shown : "Record shortcut"
        Accessible.name: recording ? "Recording shortcut" : "Record shortcut"
        Accessible.description: recorder.shown
        onClicked: {
            recording = !recording
            if (recording)
                forceActiveFocus(Qt.MouseFocusReason)
        }
        onActiveFocusChanged: if (!activeFocus) recording = false

        background: Rectangle {
            implicitHeight: 40
            radius: 8
            color: button.recording ? CV.alpha("#18D2C2", 0.14) : button.hovered ? CV.alpha("white", 0.08) : CV.alpha("white", 0.05)
            border.width: button.recording || button.visualFocus ? 2 : 1
            border.color: button.recording || button.visualFocus ? "#18D2C2" : CV.alpha("white", 0.12)
        }
        contentItem: RowLayout {
            spacing: 8
            Glyph {
                name: button.recording ? "fiber_manual_record" : "keyboard"
                size: 18
                color: button.recording ? "#F87171" : CV.alpha("white", 0.75)
            }
            Label {
                Layout.fillWidth: true
                text: button.text
                color: "white"
                font.pixelSize: 13
                font.family: recorder.shown !== "" && !button.recording ? "monospace" : font.family
                elide: Text.ElideRight
            }
        }

        // While listening, every key belongs to the recorder, also those the window uses (Delete,
        // Escape, Tab).
        Keys.onShortcutOverride: (event) => event.accepted = button.recording
        Keys.onPressed: (event) => {
            if (!button.recording)
                return
            event.accepted = true
            if (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier) {
                button.recording = false
                return
            }
            if (recorder.record(event))
                button.recording = false
        }
    }
}
