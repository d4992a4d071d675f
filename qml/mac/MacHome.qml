import QtQuick
import QtQuick.Controls

// The companion's home until its designer exists: says that it is ready and under which name.
Item {
    id: home
    objectName: "readyFace"

    required property QtObject store

    Column {
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: "#1B1F2A"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: home.store.macName
            color: "#5B6170"
        }
    }
}
