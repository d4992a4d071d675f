import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A colour picker of hue, saturation and value with an opacity slider, showing the picked colour in
// RGB, HSV and HSL. Reports every change through `picked`.
ColumnLayout {
    id: picker

    property real hue: 0
    property real saturation: 1
    property real value: 1
    property real alpha: 1
    readonly property color color: Qt.hsva(hue, saturation, value, alpha)

    signal picked(color color)

    function setColor(start) {
        const c = Qt.lighter(start, 1.0)  // a colour also from its name
        hue = c.hsvHue < 0 ? 0 : c.hsvHue
        saturation = c.hsvSaturation
        value = c.hsvValue
        alpha = c.a
    }
    function _set(h, s, v, a) {
        hue = Math.max(0, Math.min(1, h))
        saturation = Math.max(0, Math.min(1, s))
        value = Math.max(0, Math.min(1, v))
        alpha = Math.max(0, Math.min(1, a))
        picked(color)
    }

    spacing: 12

    // Saturation grows to the right, value upwards.
    Rectangle {
        id: plane
        objectName: "saturationValuePlane"
        Layout.fillWidth: true
        Layout.preferredHeight: 170
        radius: 8
        color: Qt.hsva(picker.hue, 1, 1, 1)
        activeFocusOnTab: true
        Accessible.role: Accessible.Graphic
        Accessible.name: "Saturation and brightness"

        Rectangle {
            anchors.fill: parent
            radius: 8
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "white" }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                GradientStop { position: 1; color: "black" }
            }
        }
        Rectangle {
            x: picker.saturation * plane.width - width / 2
            y: (1 - picker.value) * plane.height - height / 2
            width: 16; height: 16; radius: 8
            color: Qt.hsva(picker.hue, picker.saturation, picker.value, 1)
            border.color: "white"
            border.width: 2
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 10
            color: "transparent"
            border.color: "#18D2C2"
            border.width: 2
            visible: plane.activeFocus
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            function pick(mouse) {
                plane.forceActiveFocus(Qt.MouseFocusReason)
                picker._set(picker.hue, mouse.x / plane.width, 1 - mouse.y / plane.height, picker.alpha)
            }
            onPressed: (mouse) => pick(mouse)
            onPositionChanged: (mouse) => pick(mouse)
        }
        Keys.onPressed: (event) => {
            const step = event.modifiers & Qt.ShiftModifier ? 0.1 : 0.01
            let s = picker.saturation, v = picker.value
            if (event.key === Qt.Key_Left) s -= step
            else if (event.key === Qt.Key_Right) s += step
            else if (event.key === Qt.Key_Up) v += step
            else if (event.key === Qt.Key_Down) v -= step
            else return
            picker._set(picker.hue, s, v, picker.alpha)
            event.accepted = true
        }
    }

    component Track: Rectangle {
        implicitHeight: 12
        radius: 6
        border.color: Qt.rgba(1, 1, 1, 0.15)
    }

    Label { text: "Hue"; font.pixelSize: 12; opacity: 0.75 }
    Slider {
        id: hueSlider
        objectName: "hueSlider"
        Layout.fillWidth: true
        from: 0; to: 1
        value: picker.hue
        Accessible.name: "Hue"
        onMoved: picker._set(value, picker.saturation, picker.value, picker.alpha)
        background: Track {
            x: hueSlider.leftPadding
            y: hueSlider.topPadding + hueSlider.availableHeight / 2 - height / 2
            width: hueSlider.availableWidth
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#FF0000" }
                GradientStop { position: 0.17; color: "#FFFF00" }
                GradientStop { position: 0.33; color: "#00FF00" }
                GradientStop { position: 0.5; color: "#00FFFF" }
                GradientStop { position: 0.67; color: "#0000FF" }
                GradientStop { position: 0.83; color: "#FF00FF" }
                GradientStop { position: 1.0; color: "#FF0000" }
            }
        }
    }

    Label { text: "Opacity"; font.pixelSize: 12; opacity: 0.75 }
    Slider {
        id: alphaSlider
        objectName: "opacitySlider"
        Layout.fillWidth: true
        from: 0; to: 1
        value: picker.alpha
        Accessible.name: "Opacity"
        onMoved: picker._set(picker.hue, picker.saturation, picker.value, value)
        background: Track {
            x: alphaSlider.leftPadding
            y: alphaSlider.topPadding + alphaSlider.availableHeight / 2 - height / 2
            width: alphaSlider.availableWidth
            color: "#8A93A6"
            clip: true
            // A checkerboard under the ramp shows how see-through the colour is.
            Row {
                Repeater {
                    model: Math.ceil(alphaSlider.availableWidth / 6)
                    Column {
                        required property int index
                        Rectangle { width: 6; height: 6; color: index % 2 ? "#C8CDD6" : "#6B7280" }
                        Rectangle { width: 6; height: 6; color: index % 2 ? "#6B7280" : "#C8CDD6" }
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.hsva(picker.hue, picker.saturation, picker.value, 0) }
                    GradientStop { position: 1; color: Qt.hsva(picker.hue, picker.saturation, picker.value, 1) }
                }
            }
        }
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        Rectangle {
            objectName: "pickedSwatch"
            width: 44; height: 44; radius: 10
            color: picker.color
            border.color: Qt.rgba(1, 1, 1, 0.25)
        }
        GridLayout {
            columns: 2
            columnSpacing: 8
            rowSpacing: 2
            Layout.fillWidth: true

            readonly property int h: Math.round((picker.color.hsvHue < 0 ? picker.hue : picker.color.hsvHue) * 360)
            readonly property int hl: Math.round((picker.color.hslHue < 0 ? picker.hue : picker.color.hslHue) * 360)
            component Name: Label { font.pixelSize: 11; font.weight: Font.Bold; opacity: 0.6 }
            component Value: Label { font.pixelSize: 12; font.family: "monospace"; Layout.fillWidth: true }

            Name { text: "RGB" }
            Value {
                objectName: "rgbReadout"
                text: Math.round(picker.color.r * 255) + ", " + Math.round(picker.color.g * 255) + ", "
                      + Math.round(picker.color.b * 255) + "  \u00B7  " + Math.round(picker.alpha * 100) + "%"
            }
            Name { text: "HSV" }
            Value {
                objectName: "hsvReadout"
                text: parent.h + "\u00B0, " + Math.round(picker.saturation * 100) + "%, " + Math.round(picker.value * 100) + "%"
            }
            Name { text: "HSL" }
            Value {
                objectName: "hslReadout"
                text: parent.hl + "\u00B0, " + Math.round(picker.color.hslSaturation * 100) + "%, "
                      + Math.round(picker.color.hslLightness * 100) + "%"
            }
        }
    }
}
