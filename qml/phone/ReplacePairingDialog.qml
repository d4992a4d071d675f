import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// Asks before a pairing link handed to the program replaces the paired computer. Open while the
// inbox has a question; closing it any other way than with "Pair" declines.
Dialog {
    id: dialog
    objectName: "replacePairingDialog"

    required property PairingLinkInbox inbox

    signal agreed()

    property bool _agreed: false

    readonly property string question: inbox.question
    onQuestionChanged: {
        if (question !== "") {
            _agreed = false
            open()
        } else if (opened) {
            close()  // answered elsewhere, or the link's minute ran out
        }
    }

    onClosed: {
        if (_agreed)
            agreed()
        else if (question !== "")  // not when the question went away by itself
            inbox.decline()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 340, 360)
    modal: true
    Overlay.modal: Scrim {}
    dim: true
    title: "Pairing link"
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

    Text {
        objectName: "questionText"
        width: parent.width
        // The host and names come from the link and the network: plain text only.
        textFormat: Text.PlainText
        text: dialog.question
        color: "white"
        font.pixelSize: 15
        wrapMode: Text.Wrap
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
                objectName: "keepButton"
                text: "Cancel"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                id: pairButton
                objectName: "pairButton"
                text: "Pair"
                contentItem: Text {
                    text: pairButton.text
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
                    color: pairButton.down ? Qt.darker("#18D2C2", 1.15) : "#18D2C2"
                }
                onClicked: {
                    dialog._agreed = true
                    dialog.inbox.accept()
                    dialog.close()
                }
            }
        }
    }
}
