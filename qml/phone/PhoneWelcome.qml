import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in for the phone's welcome and pairing face until it lands: says how the phone is linked.
Item {
    id: welcome
    objectName: "phoneWelcome"

    required property AppStore store

    signal paired()
    signal toastRequested(string text)

    readonly property var connection: CV.connVisual(store.connectionState)

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Pair with your computer"
            color: "white"
            font.pixelSize: 22
            font.weight: Font.DemiBold
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Dot {
                anchors.verticalCenter: parent.verticalCenter
                color: welcome.connection.color
            }
            Text {
                text: welcome.connection.label
                color: CV.alpha("white", 0.7)
            }
        }
    }
}
