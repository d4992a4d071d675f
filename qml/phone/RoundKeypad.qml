import QtQuick
import QtQuick.Templates as T
import Corvanta

// The round keypad of the code entry: 1–9, then Cancel, 0 and backspace.
Column {
    id: keypad
    objectName: "keypad"

    signal digitTyped(string digit)
    signal backspaceTyped()
    signal cancelled()

    readonly property var rows: [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["cancel", "0", "backspace"]]

    spacing: 16

    Repeater {
        model: keypad.rows
        delegate: Item {
            id: keyRow
            required property var modelData
            width: keypad.width
            height: 72
            readonly property real gap: Math.max(0, (width - 3 * 72) / 4)

            Repeater {
                model: keyRow.modelData
                delegate: T.AbstractButton {
                    id: key
                    required property string modelData
                    required property int index
                    readonly property bool isDigit: modelData !== "cancel" && modelData !== "backspace"
                    objectName: "key_" + modelData
                    x: keyRow.gap + index * (72 + keyRow.gap)
                    width: 72
                    height: 72

                    background: Rectangle {
                        visible: key.modelData !== "cancel"
                        radius: 36
                        color: key.down ? CV.alpha("white", 0.15) : CV.alpha("white", 0.05)
                        border.color: CV.alpha("white", 0.15)
                        border.width: 1
                    }
                    contentItem: Item {
                        Text {
                            anchors.centerIn: parent
                            visible: key.isDigit
                            text: key.modelData
                            color: "white"
                            font.pixelSize: 26
                            font.weight: Font.Medium
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: key.modelData === "cancel"
                            text: "Cancel"
                            color: CV.alpha("white", key.down ? 0.9 : 0.6)
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            maximumLineCount: 1
                        }
                        Glyph {
                            anchors.centerIn: parent
                            visible: key.modelData === "backspace"
                            name: "backspace_outlined"
                            size: 24
                        }
                    }
                    onClicked: {
                        if (key.modelData === "cancel")
                            keypad.cancelled()
                        else if (key.modelData === "backspace")
                            keypad.backspaceTyped()
                        else
                            keypad.digitTyped(key.modelData)
                    }
                }
            }
        }
    }
}
