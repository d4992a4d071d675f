import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the onboarding slides land.
Item {
    required property AppStore store
    signal finished()

    Label {
        anchors.centerIn: parent
        text: "Welcome to Corvanta"
        color: "white"
        font.pixelSize: 20
    }
}
