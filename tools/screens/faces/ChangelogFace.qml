import QtQuick
import Corvanta

// The release notes as the shell's dialog shows them over the dimmed window.
Rectangle {
    id: face

    required property AppStore store

    color: "#0B0B0F"

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    ChangelogSheet {
        anchors.centerIn: parent
        width: 480
        height: Math.min(implicitHeight, parent.height - 80)
        store: face.store
    }
}
