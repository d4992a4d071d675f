import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the connected-devices slider lands: the first paired device's name.
Item {
    required property AppStore store

    implicitHeight: 40

    Label {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        text: "Paired phones"
        color: "white"
        elide: Text.ElideRight
    }
}
