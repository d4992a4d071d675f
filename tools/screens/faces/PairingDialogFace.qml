import QtQuick
import Corvanta

// The "Pair Phone" dialog over a dimmed window, as the shell opens it.
Rectangle {
    id: face

    required property AppStore store

    color: "#0B0B0F"

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    PairingDialogContent {
        anchors.centerIn: parent
        width: 380
        store: face.store
    }
}
