import QtQuick
import Corvanta

// The pairing code as both pairing screens show it: a white box holding a spinner (no code yet),
// the expired notice with its button, or the QR code of the pairing link; under it the digits in
// two groups of three and the time left.
Column {
    id: panel

    required property PairingCodeView view
    // 200 on the welcome screen, 140 in the dialog.
    property int qrSize: 200
    property bool quietZone: true
    property int digitSize: 36
    property int boxPadding: 16
    // The expired notice's button: "New Code" or "Refresh".
    property string expiredLabel: "New Code"

    readonly property color coral: "#FF6B5A"

    spacing: 14

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: panel.qrSize + 2 * panel.boxPadding
        height: width
        radius: 16
        color: "white"

        Spinner {
            objectName: "codeSpinner"
            visible: !panel.view.hasCode && !panel.view.expired
            anchors.centerIn: parent
            // Turns in the middle of the code's square: a ring as large as the square would look
            // like a frame.
            width: 48
            height: 48
            color: "#18D2C2"
            strokeWidth: 4
        }

        Column {
            objectName: "expiredNotice"
            visible: panel.view.expired
            anchors.centerIn: parent
            width: panel.qrSize
            spacing: panel.qrSize > 160 ? 10 : 6

            Glyph {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "warning_rounded"
                size: panel.qrSize > 160 ? 48 : 36
                color: CV.theme.dangerOnLight
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Code expired"
                color: "#0B1020"
                font.pixelSize: panel.qrSize > 160 ? 16 : 14
                font.weight: Font.DemiBold
            }
            TintedButton {
                objectName: "expiredButton"
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: "refresh"
                label: panel.expiredLabel
                onClicked: panel.view.newCode()
            }
        }

        QrCode {
            objectName: "qrCode"
            visible: panel.view.hasCode && !panel.view.expired
            anchors.centerIn: parent
            width: panel.qrSize
            height: panel.qrSize
            text: panel.view.pairingLink
            quietZone: panel.quietZone
        }
    }

    Column {
        visible: panel.view.hasCode || panel.view.expired
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6

        Text {
            objectName: "codeDigits"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.view.expired ? "— — —  — — —"
                                     : panel.view.code.slice(0, 3) + " " + panel.view.code.slice(3)
            color: panel.view.expired ? CV.theme.secondaryText : "white"
            font.family: "monospace"
            font.pixelSize: panel.digitSize
            font.weight: Font.Bold
            font.letterSpacing: panel.view.expired ? 2 : panel.digitSize / 4
        }
        Text {
            objectName: "expiryLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.view.expired ? "Code expired — generate a new one"
                                     : "Expires in " + panel.view.secondsLeft + "s"
            color: panel.view.expired ? panel.coral : Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
        }
    }
}
