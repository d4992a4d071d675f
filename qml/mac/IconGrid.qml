import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Corvanta

// The glyphs a tile may carry, as a wrapping grid of 32 px buttons; the tile's own is lit.
Flow {
    id: grid

    required property string current

    signal chosen(string name)

    spacing: 4

    Repeater {
        model: TileEditing.iconNames
        delegate: T.AbstractButton {
            id: button
            required property string modelData
            readonly property bool isCurrent: grid.current === modelData
            objectName: "icon_" + modelData
            implicitWidth: 32
            implicitHeight: 32
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData
            ToolTip.visible: hovered
            ToolTip.delay: 400
            ToolTip.text: modelData
            onClicked: grid.chosen(modelData)
            HoverHandler { cursorShape: Qt.PointingHandCursor }

            background: Rectangle {
                radius: 8
                color: button.isCurrent ? Qt.rgba(1, 1, 1, 0.18) : (button.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent")
                border.color: button.visualFocus ? "#18D2C2" : "transparent"
                border.width: 2
            }
            contentItem: Glyph {
                name: CV.iconFor(button.modelData)
                size: 18
                color: button.isCurrent ? "white" : Qt.rgba(1, 1, 1, 0.45)
            }
        }
    }
}
