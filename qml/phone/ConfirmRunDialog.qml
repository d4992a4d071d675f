import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// "Confirm action" before a tile marked as requiring confirmation runs. The answer is true ("Run
// it"), false ("Cancel") or undefined when the dialog is dismissed without a choice.
Dialog {
    id: dialog
    objectName: "confirmDialog"

    property var tile: null
    property var _answer: null
    property var _choice: undefined

    function ask(tileToRun, answer) {
        tile = tileToRun
        _answer = answer
        _choice = undefined
        open()
    }

    function _choose(choice) {
        _choice = choice
        close()
    }

    // The tile's label is the peer's text: escaped, so it can only ever read as text.
    function _escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 340, 360)
    modal: true
    Overlay.modal: Scrim {}
    dim: true
    title: "Confirm action"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: "#1E1E1F"
        radius: 24
    }
    header: Label {
        text: dialog.title
        color: "white"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        padding: 24
        bottomPadding: 0
    }

    onClosed: {
        const answer = _answer
        _answer = null
        if (answer)
            answer(_choice)
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        Text {
            objectName: "confirmText"
            Layout.fillWidth: true
            textFormat: Text.StyledText
            text: "<b>" + dialog._escaped(dialog.tile ? dialog.tile.label : "") + "</b> is marked as requiring confirmation."
            color: "white"
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }

        Rectangle {
            objectName: "commandBox"
            visible: dialog.tile !== null && dialog.tile.actionType === "shell"
            Layout.fillWidth: true
            implicitHeight: commandText.implicitHeight + 20
            radius: 8
            color: CV.alpha("#FF9E0B", 0.15)

            Text {
                id: commandText
                objectName: "commandText"
                x: 10
                y: 10
                width: parent.width - 20
                text: dialog.tile && dialog.tile.actionConfig && dialog.tile.actionConfig.command !== undefined
                      ? String(dialog.tile.actionConfig.command) : ""
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 13
                color: "white"
                wrapMode: Text.WrapAnywhere
            }
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 24

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8

            Button {
                objectName: "cancelButton"
                text: "Cancel"
                flat: true
                onClicked: dialog._choose(false)
            }
            Button {
                id: runButton
                objectName: "runButton"
                text: "Run it"
                contentItem: Text {
                    text: runButton.text
                    color: "#042B26"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    implicitWidth: 88
                    implicitHeight: 44
                    radius: 22
                    color: runButton.down ? Qt.darker("#18D2C2", 1.15) : "#18D2C2"
                }
                onClicked: dialog._choose(true)
            }
        }
    }
}
