import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the pairing dialog's body lands.
Item {
    required property AppStore store
    signal closeRequested()

    implicitWidth: 380
    implicitHeight: 160

    Label {
        anchors.centerIn: parent
        text: "Pairing"
        color: "white"
    }
}
