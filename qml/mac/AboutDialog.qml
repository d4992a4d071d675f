import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The about box: the program's icon, name and version.
Dialog {
    id: dialog
    objectName: "aboutDialog"

    // The program's version, as everywhere else (the store's appVersion).
    property string version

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
            objectName: "aboutVersion"
            Layout.alignment: Qt.AlignHCenter
            text: "Version " + dialog.version
            opacity: 0.7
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
