import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// Asks for the computer's address. An empty answer removes the manual address, so the computer
// found on the network is used again.
Dialog {
    id: dialog
    objectName: "manualIpDialog"

    signal hostChosen(string host)

    function openWith(host) {
        field.text = host
        open()
    }

    onOpened: field.forceActiveFocus()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    modal: true
    Overlay.modal: Scrim {}
    title: "Connect with IP"

    background: Rectangle {
        radius: 28
        color: "#1E1E1F"
    }

    TextField {
        id: field
        objectName: "manualIpField"
        width: parent.width
        color: "white"
        placeholderText: "e.g. 192.168.1.15"
        placeholderTextColor: CV.theme.secondaryText
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onAccepted: dialog.accept()
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "manualIpCancel"
            text: "Cancel"
            flat: true
            Material.foreground: CV.alpha("white", 0.54)
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "manualIpOk"
            text: "OK"
            flat: true
            Material.foreground: "#18D2C2"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: hostChosen(field.text.trim())
}
