import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// Something the user must know about the saved state (a credential that could not be protected, a
// damaged document that was kept aside), shown over every face until dismissed.
Rectangle {
    id: banner
    objectName: "notice"

    required property AppStore store

    visible: store.notice !== ""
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
            text: banner.store.notice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#6B3B00"
        }
        Button {
            objectName: "dismissNotice"
            text: qsTr("OK")
            onClicked: banner.store.dismissNotice()
        }
    }
}
