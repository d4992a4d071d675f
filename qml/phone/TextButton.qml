import QtQuick
import QtQuick.Templates as T

// A bar's text action ("Done", "Save"): green, semi-bold, with a touch area of at least 44.
T.AbstractButton {
    id: button

    implicitWidth: Math.max(44, label.implicitWidth + 16)
    implicitHeight: 44

    contentItem: Text {
        id: label
        text: button.text
        color: "#22C55E"
        opacity: button.down ? 0.6 : 1
        font.pixelSize: 16
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
