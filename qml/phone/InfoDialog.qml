import QtQuick
import QtQuick.Controls
import Corvanta

// A short message with one "Close" action.
Dialog {
    id: dialog

    property string body

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 340, 360)
    modal: true
    Overlay.modal: Scrim {}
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
        width: parent.width
        text: dialog.body
        color: "white"
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        background: Item {}
        Button {
            text: "Close"
            flat: true
            contentItem: Text {
                text: "Close"
                color: "#18D2C2"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
