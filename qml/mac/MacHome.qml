import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The companion's home until its designer exists: says that it is ready and under which name, and
// shows the store's notice (something the user must know about the saved state) until dismissed.
Item {
    id: home
    objectName: "readyFace"

    required property AppStore store

    Rectangle {
        objectName: "notice"
        visible: home.store.notice !== ""
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        height: noticeRow.implicitHeight + 24
        radius: 10
        color: "#FFF4E5"
        border.color: "#F0B566"

        RowLayout {
            id: noticeRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Label {
                objectName: "noticeText"
                Layout.fillWidth: true
                text: home.store.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#6B3B00"
            }
            Button {
                objectName: "dismissNotice"
                text: qsTr("OK")
                onClicked: home.store.dismissNotice()
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: CV.light.textColor
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: home.store.macName
            textFormat: Text.PlainText
            color: "#5B6170"
        }
    }
}
