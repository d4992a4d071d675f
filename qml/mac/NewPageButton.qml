import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Corvanta

// "New Page": a plus and the text, centred in a dashed rounded outline (4 px dashes, 4 px gaps).
AbstractButton {
    id: button
    objectName: "newPageButton"

    implicitHeight: 44
    hoverEnabled: true
    Accessible.name: "New Page"

    contentItem: Row {
        spacing: 6
        anchors.centerIn: parent

        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "add"
            size: 18
            color: CV.alpha("white", button.hovered ? 0.9 : 0.65)
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "New Page"
            color: CV.alpha("white", button.hovered ? 0.9 : 0.65)
            font.pixelSize: 13
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: button.down ? CV.alpha("white", 0.08) : button.hovered ? CV.alpha("white", 0.04) : "transparent"
        }
        // The outline, measured along its length from the top-left corner's end.
        Shape {
            id: outline
            anchors.fill: parent
            readonly property real r: 8
            readonly property real s: 0.75  // half the stroke, so the stroke lies inside the button

            ShapePath {
                strokeColor: CV.alpha("white", 0.3)
                strokeWidth: 1.5
                fillColor: "transparent"
                strokeStyle: ShapePath.DashLine
                dashPattern: [4 / 1.5, 4 / 1.5]  // in stroke widths
                capStyle: ShapePath.FlatCap
                startX: outline.r; startY: outline.s
                PathLine { x: outline.width - outline.r; y: outline.s }
                PathArc { x: outline.width - outline.s; y: outline.r; radiusX: outline.r - outline.s; radiusY: outline.r - outline.s }
                PathLine { x: outline.width - outline.s; y: outline.height - outline.r }
                PathArc { x: outline.width - outline.r; y: outline.height - outline.s; radiusX: outline.r - outline.s; radiusY: outline.r - outline.s }
                PathLine { x: outline.r; y: outline.height - outline.s }
                PathArc { x: outline.s; y: outline.height - outline.r; radiusX: outline.r - outline.s; radiusY: outline.r - outline.s }
                PathLine { x: outline.s; y: outline.r }
                PathArc { x: outline.r; y: outline.s; radiusX: outline.r - outline.s; radiusY: outline.r - outline.s }
            }
        }
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    FocusRing {
        shown: button.visualFocus
        controlRadius: 8
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
