import QtQuick
import QtQuick.Controls
import Corvanta

// The controller's home until its screens exist: says that it is ready and how it is connected.
Item {
    id: home
    objectName: "readyFace"

    required property AppStore store

    readonly property var connection: CV.connVisual(store.connectionState)

    MeshBackground {
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: "white"
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Dot {
                anchors.verticalCenter: parent.verticalCenter
                color: home.connection.color
            }
            Label {
                text: home.connection.label
                color: CV.alpha("white", 0.7)
            }
        }
    }
}
