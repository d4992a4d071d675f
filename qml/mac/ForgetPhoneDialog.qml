import QtQuick
import QtQuick.Controls
import Corvanta

// Asks before a paired phone is forgotten, naming it: forgetting ends its connections, and it has to
// pair again with a new code to come back. Cancel has the focus, so a stray Return forgets nothing.
Dialog {
    id: dialog
    objectName: "forgetPhoneDialog"

    property string deviceId
    property string deviceName

    signal forgetConfirmed(string deviceId)

    function ask(deviceId, name) {
        dialog.deviceId = deviceId
        dialog.deviceName = name !== "" ? name : "Phone"
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    // The phone names itself: its name is shown as text, never read as markup.
    header: Label {
        objectName: "forgetTitle"
        topPadding: 24
        leftPadding: 24
        rightPadding: 24
        text: "Forget \u201C" + dialog.deviceName + "\u201D?"
        textFormat: Text.PlainText
        color: CV.theme.text
        font.pixelSize: 18
        font.weight: Font.Bold
        elide: Text.ElideRight
    }

    Label {
        objectName: "forgetText"
        width: parent.width
        text: dialog.deviceName + " will be disconnected from this computer. To use it again, pair it with a new code."
        textFormat: Text.PlainText
        color: CV.theme.secondaryText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            id: cancelButton
            objectName: "forgetCancel"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        TintedButton {
            objectName: "forgetConfirm"
            label: "Forget"
            tint: CV.theme.danger
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: {
            dialog.close()
            dialog.forgetConfirmed(dialog.deviceId)
        }
        onRejected: dialog.close()
    }
}
