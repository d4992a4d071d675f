import QtQuick
import QtQuick.Templates as T
import Corvanta

// The bar across the top while the link comes back by itself: which computer it waits for, and a
// button that tries again now instead of waiting out the pause.
Rectangle {
    id: banner
    objectName: "reconnectBanner"

    property string macName

    signal retryRequested()

    implicitHeight: Math.max(52, row.implicitHeight + 16)
    radius: 14
    color: "#2A2116"
    border.color: CV.alpha(CV.theme.caution, 0.45)
    border.width: 1

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 10

        Spinner {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            strokeWidth: 2
            color: CV.theme.caution
        }
        Text {
            objectName: "reconnectText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - spinner.width - retry.width - 2 * parent.spacing
            text: "Reconnecting to " + banner.macName + "\u2026"
            textFormat: Text.PlainText
            color: CV.theme.text
            font.pixelSize: 14
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        T.AbstractButton {
            id: retry
            objectName: "retryNowButton"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: Math.max(44, retryLabel.implicitWidth + 20)
            implicitHeight: 40
            contentItem: Text {
                id: retryLabel
                text: "Retry now"
                color: CV.theme.caution
                opacity: retry.down ? 0.6 : 1
                font.pixelSize: 14
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 10
                color: retry.down ? CV.alpha(CV.theme.caution, 0.18) : CV.alpha(CV.theme.caution, 0.1)
            }
            onClicked: banner.retryRequested()
        }
    }
}
