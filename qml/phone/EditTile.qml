import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Corvanta

// "New tile" / "Edit tile": a live preview, then the label, colour, icon, action with its form,
// sound and confirmation of the draft, and a test run on the computer. Every edit goes to edited();
// nothing is stored until "Save".
Item {
    id: editor
    objectName: "editTile"

    required property AppStore store
    required property PhoneSession session
    required property PhoneDevice device
    required property var tile
    property bool isNew: false

    signal edited(var tile)
    signal pickAction()
    signal cancel()
    signal save()
    signal toastRequested(string message, string color, string icon)

    readonly property var entry: PhoneCatalog.entry(tile.actionType)
    readonly property var swatches: ["teal", "coral", "blue", "violet", "amber", "ink"]
    readonly property var icons: ["zap", "play", "pause", "skip", "appWindow", "globe", "wand", "terminal", "type",
        "micOff", "mic", "video", "camera", "volume", "volumeOff", "timer", "monitorPlay", "monitor", "layers",
        "grid", "sparkles", "clapper", "code", "hammer", "gitBranch", "gitPull", "scroll", "music", "music2",
        "hash", "download", "fileText", "listChecks", "mail", "moon", "image", "folder", "rocket", "shieldCheck",
        "bell", "star", "battery"]
    readonly property var sounds: [{ text: "None", value: "" }, { text: "Beep", value: "beep.wav" },
        { text: "Chime", value: "chime.wav" }, { text: "Click", value: "click.wav" }, { text: "Pop", value: "pop.wav" },
        { text: "Coin (Retro)", value: "coin.wav" }, { text: "Jump (Retro)", value: "jump.wav" },
        { text: "Powerup (Retro)", value: "powerup.wav" }, { text: "Buzzer (Error)", value: "buzzer.wav" }]
    property int _testRun: -1

    function _with(field, value) {
        const next = Object.assign({}, tile)
        if (value === undefined)
            delete next[field]
        else
            next[field] = value
        edited(next)
    }

    function _test() {
        if (store.connectionState !== "connected") {
            toastRequested("Connect to your computer to test", "#8A5A00", "wifi_off")
            return
        }
        _testRun = session.runTile(tile)
    }

    Connections {
        target: editor.session
        function onRunFinished(run, message, status) {
            if (run !== editor._testRun)
                return
            editor._testRun = -1
            if (status === "success")
                editor.toastRequested(message, "#14694F", "check_rounded")
            else if (status === "offline")
                editor.toastRequested("Offline \u2014 can\u2019t reach computer", "#8A5A00", "wifi_off")
            else
                editor.toastRequested(message, "#B4231B", "close_rounded")
        }
    }

    CVAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        label: editor.isNew ? "New tile" : "Edit tile"
        onBack: editor.cancel()
        trailing: Component {
            TextButton {
                objectName: "saveButton"
                text: "Save"
                onClicked: editor.save()
            }
        }
    }

    Flickable {
        id: flick
        objectName: "editorScroll"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.height + 6 + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: column
            x: 20
            y: 6
            width: flick.width - 40

            DeckTileView {
                objectName: "preview"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 104
                height: 104
                tile: editor.tile
                store: editor.store
                theme: editor.session.activeDeck.theme !== undefined ? editor.session.activeDeck.theme : "default"
            }
            Item { width: 1; height: 16 }

            EditorBlock {
                TextField {
                    objectName: "labelField"
                    width: parent.width
                    placeholderText: "Label"
                    placeholderTextColor: CV.theme.secondaryText
                    maximumLength: 22
                    color: "white"
                    Component.onCompleted: { text = editor.tile.label; cursorPosition = text.length }
                    onTextEdited: editor._with("label", text)
                }
            }

            EditorBlock {
                Column {
                    width: parent.width
                    spacing: 10
                    Text { text: "Color"; color: "white"; font.pixelSize: 13; font.bold: true }
                    Row {
                        id: colourRow
                        width: parent.width
                        // Six swatches and the custom colour always on one row: 38 wide and 10 apart
                        // where the width allows, smaller where it does not.
                        readonly property real side: Math.min(38, Math.floor((width - 6 * 6) / 7))
                        spacing: Math.max(6, Math.min(10, (width - 7 * side) / 6))
                        Repeater {
                            model: editor.swatches
                            Rectangle {
                                required property string modelData
                                objectName: "swatch_" + modelData
                                width: colourRow.side
                                height: colourRow.side
                                radius: 10
                                color: CV.tile(modelData).fill
                                border.width: 2
                                border.color: editor.tile.color === modelData ? "white" : "transparent"
                                TapHandler { onTapped: editor._with("color", modelData) }
                            }
                        }
                        Rectangle {
                            objectName: "customColor"
                            width: colourRow.side
                            height: colourRow.side
                            radius: colourRow.side / 2
                            border.width: 2
                            border.color: String(editor.tile.color).startsWith("#") ? "white" : "transparent"
                            color: "transparent"
                            ConicalGradientCircle { anchors.fill: parent; anchors.margins: 2 }
                            TapHandler { onTapped: colorDialog.open() }
                        }
                    }
                }
            }

            EditorBlock {
                Column {
                    width: parent.width
                    spacing: 10
                    Text { text: "Icon"; color: "white"; font.pixelSize: 13; font.bold: true }
                    GridView {
                        id: iconGrid
                        objectName: "iconGrid"
                        width: parent.width
                        height: 168
                        clip: true
                        cellWidth: width / 6
                        cellHeight: cellWidth
                        model: editor.icons
                        boundsBehavior: Flickable.StopAtBounds
                        delegate: Item {
                            required property string modelData
                            width: iconGrid.cellWidth
                            height: iconGrid.cellHeight
                            Rectangle {
                                objectName: "icon_" + modelData
                                anchors.fill: parent
                                anchors.margins: 4
                                radius: 9
                                color: editor.tile.icon === modelData ? "#18D2C2" : CV.alpha("white", 0.08)
                                Glyph {
                                    anchors.centerIn: parent
                                    name: CV.iconFor(modelData)
                                    size: 17
                                    color: editor.tile.icon === modelData ? "#06101D" : "#8A93A6"
                                }
                                TapHandler { onTapped: editor._with("icon", modelData) }
                            }
                        }
                    }
                }
            }

            EditorBlock {
                Column {
                    width: parent.width
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        Column {
                            Layout.fillWidth: true
                            Text {
                                objectName: "actionLabel"
                                width: parent.width
                                text: editor.entry.label
                                color: "white"
                                font.pixelSize: 14
                                font.bold: true
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: editor.entry.description
                                color: "#8A93A6"
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                        CVButton {
                            objectName: "changeAction"
                            label: "Change"
                            secondary: true
                            onClicked: editor.pickAction()
                        }
                    }
                    Item { width: 1; height: 12 }
                    ConfigFields {
                        width: parent.width
                        tile: editor.tile
                        decks: editor.session.deckChoices
                        onEdited: tile => editor.edited(tile)
                    }
                    Item { width: 1; height: 12; visible: editor.entry.sensitive === true }
                    Rectangle {
                        objectName: "sensitiveNote"
                        visible: editor.entry.sensitive === true
                        width: parent.width
                        height: sensitiveRow.implicitHeight + 20
                        radius: 8
                        color: CV.alpha(CV.theme.caution, 0.15)
                        Row {
                            id: sensitiveRow
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 20
                            spacing: 8
                            Glyph { name: "shield_outlined"; size: 15; color: CV.theme.caution }
                            Text {
                                width: parent.width - 23
                                text: "Sensitive \u2014 the computer asks permission on first use."
                                color: CV.theme.caution
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            EditorBlock {
                Column {
                    width: parent.width
                    Text { text: "Button Sound"; color: "white"; font.pixelSize: 15; font.bold: true }
                    Item { width: 1; height: 4 }
                    Text { text: "Play a sound when pressed."; color: "#8A93A6"; font.pixelSize: 12 }
                    Item { width: 1; height: 12 }
                    CompactDropDown {
                        id: soundChoice
                        objectName: "soundChoice"
                        width: parent.width
                        model: editor.sounds
                        textRole: "text"
                        currentIndex: {
                            const current = typeof editor.tile.sound === "string" ? editor.tile.sound : ""
                            for (let i = 0; i < editor.sounds.length; ++i) {
                                if (editor.sounds[i].value === current)
                                    return i
                            }
                            return 0
                        }
                        onActivated: index => {
                            const file = editor.sounds[index].value
                            editor._with("sound", file === "" ? undefined : file)
                            if (file !== "")
                                editor.device.playSound(file)
                        }
                    }
                }
            }

            GlassCard {
                width: parent.width
                height: confirmRow.implicitHeight + 12
                RowLayout {
                    id: confirmRow
                    x: 13
                    y: 6
                    width: parent.width - 26
                    Column {
                        Layout.fillWidth: true
                        Text { text: "Require confirmation"; color: "white"; font.pixelSize: 15; font.bold: true }
                        Text { text: "Ask before this tile runs."; color: "#8A93A6"; font.pixelSize: 12 }
                    }
                    Switch {
                        objectName: "confirmSwitch"
                        checked: editor.tile.requiresConfirmation === true
                        Material.accent: "#18D2C2"
                        onToggled: editor._with("requiresConfirmation", checked)
                    }
                }
            }

            Item { width: 1; height: 12 }
            CVButton {
                objectName: "testButton"
                width: parent.width
                label: "\u25B6  Test action"
                expand: true
                onClicked: editor._test()
            }
        }
    }

    ColorDialog {
        id: colorDialog
        title: "Pick a color"
        selectedColor: CV.tile(editor.tile.color).fill
        onAccepted: {
            const c = selectedColor
            const hex = v => ("0" + Math.round(v * 255).toString(16)).slice(-2).toUpperCase()
            editor._with("color", "#" + hex(c.r) + hex(c.g) + hex(c.b))
        }
    }
}
