import QtQuick
import QtQuick.Templates as T
import Corvanta

// A screen's top bar: a back button at the left, the title in the middle, an optional button at
// the right.
Item {
    id: bar

    property string label
    property Component trailing: null

    signal back()

    implicitWidth: 360
    implicitHeight: 56

    T.AbstractButton {
        id: backButton
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 40
        implicitHeight: 40
        contentItem: Glyph {
            name: "arrow_back_ios_new_rounded"
            size: 20
            color: "#18D2C2"
        }
        onClicked: bar.back()
    }

    Text {
        anchors.centerIn: parent
        width: Math.max(0, parent.width - 2 * 72)
        text: bar.label
        textFormat: Text.PlainText  // deck and tile names come from documents and phones
        color: "white"
        font.pixelSize: 18
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }

    Loader {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.trailing
    }
}
