import QtQuick
import Corvanta

// The full-window first pairing: the pairing code as digits and as a QR code with its countdown,
// over slowly drifting colour. Says `paired` once the store holds a paired device.
Item {
    id: welcome
    objectName: "macWelcomeScreen"

    required property AppStore store

    signal paired()

    PairingCodeView {
        id: pairing
        store: welcome.store
        active: welcome.visible
    }
    DeviceListModel {
        id: devices
        store: welcome.store
        onCountChanged: welcome.announcePaired()
    }

    function announcePaired() {
        if (devices.count > 0) Qt.callLater(welcome.paired)
    }

    Component.onCompleted: {
        announcePaired()
        // The first code is asked for after this frame, so the spinner shows for one frame. A code
        // that ran out while the designer was shown (the last phone was just forgotten) is replaced
        // before the first frame: the welcome never opens on an expired code.
        if (pairing.expired) pairing.newCode()
        else if (!pairing.hasCode) Qt.callLater(pairing.newCode)
    }

    DriftingDiscs {
        anchors.fill: parent
        period: 20000
        sigma: 100
        veil: 0.4
        firstColor: CV.alpha("#8B5CF6", 0.3)
        firstDiameter: 800
        firstLeftAmplitude: 100
        firstLeftOffset: -200
        firstTopAmplitude: 150
        firstTopOffset: -200
        secondColor: CV.alpha("#4F8CFF", 0.25)
        secondDiameter: 900
        secondRightAmplitude: 100
        secondRightOffset: -200
        secondBottomAmplitude: 150
        secondBottomOffset: -300
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 500
        height: content.implicitHeight + 2 * 32
        radius: 28
        color: Qt.rgba(1, 1, 1, 0.06)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 2 * 40
            spacing: 16

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                source: "qrc:/Corvanta/assets/app_icon.png"
                sourceSize: Qt.size(160, 160)
                fillMode: Image.PreserveAspectCrop
                smooth: true
                mipmap: true  // the asset carries its own rounded corners
            }
            Text {
                width: parent.width
                text: "Welcome to Corvanta"
                color: "white"
                font.pixelSize: 28
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: "Scan the QR code or enter the 6-digit code below using the Corvanta app on your phone to pair your device."
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                lineHeight: 1.3
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            WebPairingOffer {
                id: webOffer
                width: parent.width
                view: pairing
                qrSize: 200
            }
            PairingCodePanel {
                visible: !webOffer.shown
                anchors.horizontalCenter: parent.horizontalCenter
                view: pairing
                qrSize: 200
                quietZone: true
                digitSize: 36
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "wifi"
                    size: 16
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Ensure both devices are on the same Wi-Fi"
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 13
                }
            }
        }
    }
}
