import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the welcome and pairing face lands: says what is missing.
Item {
    required property AppStore store
    signal paired()

    Label {
        anchors.centerIn: parent
        text: "Pair a phone to start"
        color: "white"
        font.pixelSize: 20
    }
}
