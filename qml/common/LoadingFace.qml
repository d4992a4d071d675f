import QtQuick
import QtQuick.Controls

// Shown while the store loads its saved state and starts the role's services.
Item {
    objectName: "loadingFace"

    Column {
        anchors.centerIn: parent
        spacing: 16

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: true
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Loading…"
            color: "#5B6170"
        }
    }
}
