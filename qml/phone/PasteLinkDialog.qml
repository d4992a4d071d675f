import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvanta

// Takes a pairing link as text, for a device whose camera cannot read the computer's QR code.
Dialog {
    id: dialog
    objectName: "pasteLinkDialog"

    signal linkPasted(string text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    modal: true
    Overlay.modal: Scrim {}
    title: "Paste a pairing link"

    background: Rectangle {
        radius: 28
        color: "#1E1E1F"
    }

    onOpened: {
        field.text = ""
        field.paste()
        field.forceActiveFocus()
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        TextField {
            id: field
            objectName: "pasteLinkField"
            Layout.fillWidth: true
            color: "white"
            placeholderText: "corvanta://pair?host=\u2026"
            placeholderTextColor: CV.theme.secondaryText
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            onAccepted: if (text.trim() !== "") dialog.accept()
        }
        Button {
            objectName: "pasteFromClipboard"
            text: "Paste from clipboard"
            flat: true
            Material.foreground: "#18D2C2"
            onClicked: {
                field.selectAll()
                field.paste()
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            text: "Cancel"
            flat: true
            Material.foreground: CV.alpha("white", 0.54)
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            id: pairButton
            objectName: "pasteLinkPair"
            text: "Pair"
            flat: true
            enabled: field.text.trim() !== ""
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            // Greyed while there is no link, yet still legible: Material's disabled text is not.
            contentItem: Text {
                text: pairButton.text
                font: pairButton.font
                color: pairButton.enabled ? CV.theme.accent : CV.theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    onAccepted: linkPasted(field.text.trim())
}
