import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// "Pick a color": the colour picker starting at the tile's colour; Select reports the picked one.
Dialog {
    id: dialog

    signal selected(color color)

    function openWith(start) {
        picker.setColor(start)
        open()
    }

    objectName: "colorDialog"
    title: "Pick a color"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 320
    closePolicy: Popup.CloseOnEscape

    contentItem: HsvColorPicker {
        id: picker
    }

    // A darker veil than the light theme's: the designer around it is dark.
    Overlay.modal: Scrim {}

    footer: DialogButtonBox {
        leftPadding: 16
        rightPadding: 16
        bottomPadding: 12
        Button {
            objectName: "cancelColor"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        AccentButton {
            objectName: "selectColor"
            text: "Select"
            font.capitalization: Font.MixedCase
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: selected(picker.color)
}
