import QtQuick
import Corvanta

// Six boxes for the pairing code, spaced evenly; the box to fill next is outlined in teal.
Item {
    id: row
    objectName: "codeRow"

    property string code

    readonly property real gap: Math.max(0, (width - 6 * 44) / 7)

    implicitWidth: 6 * 44 + 7 * 8
    implicitHeight: 54

    Repeater {
        model: 6
        delegate: Rectangle {
            id: box
            required property int index
            readonly property bool filled: index < row.code.length
            objectName: "codeBox" + index
            x: row.gap + index * (44 + row.gap)
            width: 44
            height: 54
            radius: 12
            color: "#1C1C1E"
            border.color: index === row.code.length ? "#18D2C2" : CV.alpha("white", 0.1)
            border.width: index === row.code.length ? 2 : 1

            Text {
                anchors.centerIn: parent
                text: box.filled ? row.code.charAt(box.index) : "\u2022"
                color: box.filled ? "white" : CV.theme.secondaryText
                font.pixelSize: box.filled ? 24 : 16
                font.weight: Font.Bold
            }
        }
    }
}
