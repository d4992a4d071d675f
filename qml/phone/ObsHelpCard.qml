import QtQuick
import QtQuick.Controls.Material
import Corvanta

// How to let the computer reach OBS Studio: three numbered steps.
Item {
    id: help
    objectName: "obsHelp"

    readonly property color accent: Material.color(Material.Blue, Material.ShadeA200)

    implicitHeight: card.height + 16 + 8

    Rectangle {
        id: card
        y: 16
        width: parent.width
        height: content.height + 32
        radius: 16
        color: "#1E1E1F"
        border.width: 1
        border.color: CV.alpha(help.accent, 0.3)

        Column {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Row {
                spacing: 12
                Rectangle {
                    width: 28
                    height: 28
                    radius: 8
                    color: CV.alpha(help.accent, 0.2)
                    Glyph {
                        anchors.centerIn: parent
                        name: "router"
                        size: 16
                        color: help.accent
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Connect OBS Studio"
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }

            Column {
                width: parent.width
                spacing: 8
                Repeater {
                    model: ["Go to Tools > WebSocket Server Settings",
                            "Check \"Enable WebSockets server\"",
                            "Set Server Port to 4455 & uncheck \"Enable Authentication\""]
                    Row {
                        required property string modelData
                        required property int index
                        width: parent.width
                        spacing: 8
                        Rectangle {
                            width: 18
                            height: 18
                            radius: 9
                            color: CV.alpha("white", 0.1)
                            Text {
                                anchors.centerIn: parent
                                text: index + 1
                                color: CV.alpha("white", 0.7)
                                font.pixelSize: 10
                                font.bold: true
                            }
                        }
                        Text {
                            width: parent.width - 26
                            text: modelData
                            textFormat: Text.PlainText
                            color: CV.alpha("white", 0.7)
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
