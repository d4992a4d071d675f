import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Shapes
import Corvanta

// The nine colour swatches and the rainbow disc that opens the custom colour dialog. The tile's
// colour is ringed in white; a custom colour ("#…") rings the disc.
Flow {
    id: row

    required property string current

    signal chosen(string name)
    signal customRequested()

    spacing: 5

    component Swatch: T.AbstractButton {
        id: swatch
        property bool ringed: false
        property color ringColor: ringed ? "white" : "transparent"
        implicitWidth: 24
        implicitHeight: 24
        focusPolicy: Qt.StrongFocus
        ToolTip.visible: hovered
        ToolTip.delay: 400
        ToolTip.text: Accessible.name
        HoverHandler { cursorShape: Qt.PointingHandCursor }

        Rectangle {
            // The keyboard focus ring sits outside the white ring.
            anchors.centerIn: parent
            width: parent.width + 8
            height: width
            radius: width / 2
            color: "transparent"
            border.color: "#18D2C2"
            border.width: 2
            visible: swatch.visualFocus
        }
    }

    Repeater {
        model: TileEditing.colorNames
        delegate: Swatch {
            required property string modelData
            objectName: "swatch_" + modelData
            Accessible.name: modelData
            ringed: row.current === modelData
            onClicked: row.chosen(modelData)
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: CV.tile(modelData).fill
                border.color: parent.ringColor
                border.width: 2
            }
        }
    }

    Swatch {
        id: rainbow
        objectName: "customColorButton"
        Accessible.name: "Custom colour\u2026"
        ringColor: row.current.startsWith("#") ? "white" : Qt.rgba(1, 1, 1, 0.25)
        onClicked: row.customRequested()

        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeColor: rainbow.ringColor
                strokeWidth: 2
                fillGradient: ConicalGradient {
                    centerX: 12; centerY: 12; angle: 90
                    GradientStop { position: 0.0; color: "#FF0000" }
                    GradientStop { position: 0.17; color: "#FFFF00" }
                    GradientStop { position: 0.33; color: "#00FF00" }
                    GradientStop { position: 0.5; color: "#00FFFF" }
                    GradientStop { position: 0.67; color: "#0000FF" }
                    GradientStop { position: 0.83; color: "#8000FF" }
                    GradientStop { position: 1.0; color: "#FF0000" }
                }
                PathAngleArc { centerX: 12; centerY: 12; radiusX: 11; radiusY: 11; startAngle: 0; sweepAngle: 360 }
            }
        }
    }
}
