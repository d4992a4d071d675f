import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl
import Qt5Compat.GraphicalEffects
import Corvanta

// The program's own button: a teal gradient with a glow, or, secondary, a faint glass panel.
// With expand it takes the whole width of its layout row; otherwise it fits its label.
T.AbstractButton {
    id: control

    property string label
    property bool expand: false
    property bool secondary: false

    text: label
    Layout.fillWidth: expand
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 24
    rightPadding: 24
    topPadding: 16
    bottomPadding: 16

    contentItem: Text {
        text: control.label
        textFormat: Text.PlainText
        visible: control.label !== ""
        color: control.secondary ? CV.theme.text : CV.theme.onAccent
        font.pixelSize: 16
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitWidth: 48
        implicitHeight: 48

        RectangularGlow {
            visible: !control.secondary
            y: 8
            width: parent.width
            height: parent.height
            glowRadius: 20
            cornerRadius: 14 + glowRadius
            color: CV.alpha("#18D2C2", 0.3)
        }
        DiagonalGradientBox {
            visible: !control.secondary
            anchors.fill: parent
            radius: 14
            colors: ["#32F2DF", "#00AAA0"]
        }
        Rectangle {
            visible: control.secondary
            anchors.fill: parent
            radius: 14
            color: CV.alpha("white", 0.06)
            border.color: CV.alpha("white", 0.12)
            border.width: 1.5
        }
        Ripple {
            anchors.fill: parent
            clipRadius: 14
            pressed: control.pressed
            anchor: control
            active: control.down || control.visualFocus
            color: CV.alpha("white", 0.2)
        }
    }
}
