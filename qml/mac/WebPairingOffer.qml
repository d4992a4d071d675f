import QtQuick
import QtQuick.Templates as T
import Corvanta

// For a phone without the app: a switch that shows the QR code of the companion's web page instead of
// the app's, its address carrying the pairing code in the fragment. The phone's camera opens it in
// the browser.
Column {
    id: offer

    required property PairingCodeView view
    property int qrSize: 160
    property int boxPadding: 16
    readonly property bool shown: webSwitch.checked && view.hasCode && !view.expired

    spacing: 10

    T.Switch {
        id: webSwitch
        objectName: "webPairingSwitch"
        width: parent.width
        implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight)
        hoverEnabled: true
        contentItem: Text {
            rightPadding: webSwitch.indicator.width + 12
            text: "Phone has no app? Use its browser"
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 13
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
        indicator: Rectangle {
            x: webSwitch.width - width
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 36
            implicitHeight: 20
            radius: 10
            color: webSwitch.checked ? CV.theme.accent : Qt.rgba(1, 1, 1, 0.15)
            Rectangle {
                x: webSwitch.checked ? parent.width - width - 2 : 2
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 8
                color: "white"
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    // Shown in place of the app's code (the screen hides that one while `shown`); the address
    // carries the code, so no digits are needed beside it.
    Rectangle {
        visible: offer.shown
        anchors.horizontalCenter: parent.horizontalCenter
        width: offer.qrSize + 2 * offer.boxPadding
        height: width
        radius: 16
        color: "white"

        QrCode {
            objectName: "webQrCode"
            anchors.centerIn: parent
            width: offer.qrSize
            height: offer.qrSize
            text: offer.shown ? offer.view.webLink : ""
            quietZone: false
        }
    }
    Text {
        objectName: "webPairingHint"
        visible: offer.shown
        width: parent.width
        text: "Scan with the phone's camera to open Corvanta in its browser."
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 13
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }
}
