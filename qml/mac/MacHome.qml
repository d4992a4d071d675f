import QtQuick
import QtQuick.Controls
import Corvanta

// The companion's home until its designer exists: says that it is ready and under which name.
Item {
    id: home
    objectName: "readyFace"

    required property AppStore store

    Column {
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: CV.light.textColor
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: home.store.macName
            color: "#5B6170"
        }
    }
}
