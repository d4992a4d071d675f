import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Corvanta

// The short confirmation after pairing: a check in a glowing circle, the computer's name and a
// button on to the deck. Side by side in landscape; stacked in portrait, where two halves side by
// side would clip the title.
Item {
    id: connectedScreen
    objectName: "connectedScreen"

    property string macName: "PC/Mac"

    signal continueRequested()

    readonly property bool sideBySide: width > height

    GridLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        columns: connectedScreen.sideBySide ? 2 : 1
        columnSpacing: 40
        rowSpacing: 40

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: connectedScreen.sideBySide
            Layout.preferredHeight: 180

            RectangularGlow {
                anchors.centerIn: badge
                anchors.verticalCenterOffset: 10
                width: badge.width
                height: badge.height
                glowRadius: 20
                cornerRadius: width / 2 + glowRadius
                color: CV.alpha("#18D2C2", 0.3)
            }
            DiagonalGradientBox {
                id: badge
                anchors.centerIn: parent
                width: 140
                height: 140
                radius: 70
                colors: ["#32F2DF", "#00AAA0"]
            }
            Glyph {
                anchors.centerIn: badge
                name: "check_rounded"
                size: 80
                color: CV.theme.onAccent
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 0

            Text {
                Layout.fillWidth: true
                text: "Connected!"
                color: "white"
                font.pixelSize: 32
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "connectedTo"
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: "You are now connected to\n" + connectedScreen.macName + "."
                textFormat: Text.PlainText
                color: "#8A93A6"
                font.pixelSize: 16
                lineHeight: 1.4
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                spacing: 6

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "battery_full_rounded"
                    size: 24
                    color: "#18D2C2"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "100%"
                    color: "#18D2C2"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
            }
            CVButton {
                objectName: "continueButton"
                Layout.fillWidth: true
                Layout.topMargin: 32
                label: "Continue"
                expand: true
                onClicked: connectedScreen.continueRequested()
            }
        }
    }
}
