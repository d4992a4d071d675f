import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    Material.theme: Material.Dark
    Material.accent: "#18D2C2"
    closePolicy: Popup.CloseOnEscape

    contentItem: HsvColorPicker {
        id: picker
    }

    // A darker veil than the light theme's: the designer around it is dark.
    Overlay.modal: Rectangle { color: "#99000000" }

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
        Button {
            objectName: "selectColor"
            text: "Select"
            font.capitalization: Font.MixedCase
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: selected(picker.color)
}
