import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// How to let the companion drive OBS Studio: its WebSocket server on port 4455, without a password.
Rectangle {
    id: card

    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.05)
    border.color: Qt.rgba(1, 1, 1, 0.1)
    Layout.fillWidth: true

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            spacing: 8
            Glyph { name: "router"; size: 18; color: "#18D2C2" }
            Label {
                text: "Connect OBS Studio"
                font.weight: Font.Bold
                color: "white"
                Layout.fillWidth: true
            }
        }

        Repeater {
            model: [
                "Go to Tools > WebSocket Server Settings",
                "Check \"Enable WebSockets server\"",
                "Set Server Port to 4455 & uncheck \"Enable Authentication\"",
            ]
            delegate: RowLayout {
                required property string modelData
                required property int index
                spacing: 8
                Layout.fillWidth: true
                Rectangle {
                    width: 18; height: 18; radius: 9
                    color: Qt.rgba(0.094, 0.824, 0.761, 0.2)
                    Layout.alignment: Qt.AlignTop
                    Label {
                        anchors.centerIn: parent
                        text: index + 1
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: "#18D2C2"
                    }
                }
                Label {
                    text: modelData
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.75)
                    Layout.fillWidth: true
                }
            }
        }
    }
}
