import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the release notes land.
Rectangle {
    required property AppStore store
    signal closeRequested()

    implicitWidth: 420
    implicitHeight: 300
    radius: 24
    color: "#1C1C1E"

    Label {
        anchors.centerIn: parent
        text: "Release Notes"
        color: "white"
    }
}
