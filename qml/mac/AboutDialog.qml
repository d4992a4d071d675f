import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The about box: the program's icon and name; no version line.
Dialog {
    id: dialog
    objectName: "aboutDialog"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 340
    modal: true
    Overlay.modal: Scrim {}
    title: "About Corvanta"
    standardButtons: Dialog.Ok

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 10

        Image {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/Corvanta/assets/app_icon.png"
            sourceSize: Qt.size(72, 72)
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Corvanta"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Label {
            Layout.fillWidth: true
            text: "Your phone as a control surface for this computer."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            opacity: 0.7
        }
    }
}
