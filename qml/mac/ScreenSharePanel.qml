import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the screen-share panel lands.
Item {
    required property AppStore store
    property string tourText: "Share this computer's screen with your phone."

    implicitHeight: 48

    Label {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        text: "Screen Share"
        color: "white"
    }
}
