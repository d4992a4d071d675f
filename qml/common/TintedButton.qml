import QtQuick
import QtQuick.Templates as T
import Corvanta

// A compact button of a glyph and a label in one colour. "filled": light or dark ink on the colour,
// whichever reads; "tinted": the colour on a faint wash of itself with an outline; "flat": the
// colour alone.
T.AbstractButton {
    id: control

    property string glyph
    property string label
    property color tint: CV.theme.accent
    property string look: "filled"
    property real fontSize: 13

    readonly property color ink: look === "filled" ? CV.readableTextOn(tint, "white") : tint

    text: label
    hoverEnabled: true
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    opacity: enabled ? 1 : 0.45
    // Return and Enter press it as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            Glyph {
                visible: control.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: control.glyph
                size: control.fontSize + 3
                color: control.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.label
                color: control.ink
                font.pixelSize: control.fontSize
                font.weight: Font.DemiBold
            }
        }
    }

    background: Rectangle {
        radius: 10
        color: {
            if (control.look === "filled")
                return control.down ? Qt.darker(control.tint, 1.15)
                                    : control.hovered ? Qt.lighter(control.tint, 1.08) : control.tint
            if (control.look === "tinted")
                return CV.alpha(control.tint, control.hovered ? 0.18 : 0.12)
            return control.hovered || control.down ? CV.alpha(control.tint, 0.1) : "transparent"
        }
        border.width: control.look === "tinted" ? 1 : 0
        border.color: CV.alpha(control.tint, 0.3)
    }

    FocusRing {
        shown: control.visualFocus
        controlRadius: 10
    }
    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
