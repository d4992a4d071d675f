import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// Writes a whole text first and types it on the computer in one go. Every opening starts empty.
Dialog {
    id: dialog
    objectName: "keyboardInputDialog"

    // Anything with send(message): the link to the computer, or a test's recorder.
    required property QtObject remoteInput

    function _submit() {
        if (field.text.length > 0)
            remoteInput.send({"type": "remoteText", "text": field.text})
        close()
    }

    onAboutToShow: field.clear()
    onOpened: field.forceActiveFocus()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    modal: true
    Overlay.modal: Scrim {}
    title: "Type on PC/Mac"

    background: Rectangle {
        radius: 28
        color: "#1E1E1F"
    }

    TextField {
        id: field
        objectName: "keyboardInputField"
        width: parent.width
        color: "white"
        placeholderText: "Enter text to type..."
        placeholderTextColor: CV.theme.secondaryText
        onAccepted: dialog._submit()
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "keyboardInputCancel"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: CV.alpha("white", 0.54)
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "keyboardInputSend"
            text: "Send"
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: "#18D2C2"
            onClicked: dialog._submit()
        }
    }
}
