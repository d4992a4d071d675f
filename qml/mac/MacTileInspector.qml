import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvanta

// The side panel that edits the selected tile: its action, look, sound and picture, and its action's
// settings. Every edit is written to the store at once. Shows an empty panel while no tile of the
// deck is selected.
Rectangle {
    id: inspector

    required property AppStore store
    property string deckId
    property string tileId

    // The close button: the design area clears its selection.
    signal closeRequested()

    objectName: "tileInspector"
    color: "#111318"
    implicitWidth: 320

    TileEditor {
        id: editor
        objectName: "tileEditor"
        store: inspector.store
        deckId: inspector.deckId
        tileId: inspector.tileId
    }

    // Keeps the field that takes the keyboard focus in view while tabbing through the panel.
    Connections {
        target: inspector.Window.window
        function onActiveFocusItemChanged() {
            const item = inspector.Window.activeFocusItem
            if (!item || !flick.contentItem.contains(flick.contentItem.mapFromItem(item, 0, 0)))
                return
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            if (top < flick.contentY)
                flick.contentY = Math.max(0, top - 12)
            else if (top + item.height > flick.contentY + flick.height)
                flick.contentY = Math.min(flick.contentHeight - flick.height, top + item.height - flick.height + 12)
        }
    }

    Flickable {
        id: flick
        objectName: "inspectorScroll"
        anchors.fill: parent
        visible: editor.found
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 14

            // Header
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Glyph { name: "tune"; size: 20; color: "#18D2C2" }
                Label {
                    text: "Inspector"
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: "white"
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "closeInspector"
                    text: "\u00D7"
                    font.pixelSize: 20
                    ToolTip.visible: hovered
                    ToolTip.text: "Close inspector"
                    Accessible.name: "Close inspector"
                    onClicked: inspector.closeRequested()
                }
            }

            InspectorCaption { section: true; text: "Action Type" }
            InspectorCaption { text: "Action" }
            ActionTypeChoice {
                objectName: "actionType"
                value: editor.actionType
                onChosen: (type) => editor.setActionType(type)
            }

            InspectorCaption { section: true; text: "Appearance"; Layout.topMargin: 6 }

            InspectorCaption { text: "Label" }
            TextField {
                objectName: "labelField"
                Layout.fillWidth: true
                text: editor.label
                selectByMouse: true
                onTextEdited: editor.setLabel(text)
                // Return ends the edit and hands the keyboard back to the designer's keys.
                onAccepted: focus = false
            }

            InspectorCaption { text: "Color" }
            ColorRow {
                objectName: "colorRow"
                Layout.fillWidth: true
                current: editor.color
                onChosen: (name) => editor.setColor(name)
                onCustomRequested: colorDialog.openWith(CV.tile(editor.color).fill)
            }

            InspectorCaption { text: "Icon" }
            IconGrid {
                objectName: "iconGrid"
                Layout.fillWidth: true
                current: editor.icon
                onChosen: (name) => editor.setIcon(name)
            }

            InspectorCaption { text: "Button Sound" }
            ComboBox {
                id: soundBox
                objectName: "soundChoice"
                Layout.fillWidth: true
                model: TileEditing.sounds
                textRole: "text"
                valueRole: "value"
                currentIndex: TileEditing.sounds.findIndex(s => s.value === editor.sound)
                displayText: currentIndex < 0 ? editor.sound : currentText
                onActivated: (index) => {
                    const file = TileEditing.sounds[index].value
                    editor.setSound(file)
                    ClickSoundPreview.play(file)
                }
            }

            CustomImageSection {
                editor: editor
                store: inspector.store
            }

            InspectorCaption { section: true; text: "Configuration"; Layout.topMargin: 6 }
            MacConfigFields {
                objectName: "configFields"
                actionType: editor.actionType
                config: editor.config
                decks: editor.decks
                onEdited: (config) => editor.setConfig(config)
            }

            Button {
                objectName: "removeTile"
                Layout.fillWidth: true
                Layout.topMargin: 10
                flat: true
                Material.foreground: "#F87171"
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    Glyph { name: "delete_outline"; size: 18; color: "#F87171" }
                    Label { text: "Remove Tile"; color: "#F87171"; font.weight: Font.Medium }
                    Item { Layout.fillWidth: true }
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 10
                    color: parent.hovered ? Qt.rgba(0.97, 0.44, 0.44, 0.08) : "transparent"
                    border.color: parent.visualFocus ? "#18D2C2" : "#F87171"
                    border.width: parent.visualFocus ? 2 : 1
                }
                onClicked: {
                    editor.removeTile()
                    inspector.closeRequested()
                }
            }
        }
    }

    ColorPickerDialog {
        id: colorDialog
        parent: Overlay.overlay
        onSelected: (color) => editor.setCustomColor(color)
    }
}
