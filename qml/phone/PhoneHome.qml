import QtQuick
import QtQuick.Controls

// The controller's home until its screens exist: says that it is ready and how it is connected.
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
            text: home.store.connectionState
            color: "#5B6170"
        }
    }
}
