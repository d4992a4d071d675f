import QtQuick
import Qt5Compat.GraphicalEffects
import Corvanta

// A glyph that lights up in its colour: two wide glows under a white glyph with a tight glow of its
// own, topped by a copy that fades from white into the colour.
Item {
    id: glowing

    property string name
    property color color: "white"
    property real size: 48
    // The tile width the glows are measured from.
    property real reference: size / 0.45

    implicitWidth: size
    implicitHeight: size

    // The glyph's shape in its colour, seen only through the glows.
    Glyph {
        id: shape
        anchors.fill: parent
        size: glowing.size
        name: glowing.name
        color: glowing.color
        visible: false
    }
    FastBlur {
        anchors.fill: shape
        source: shape
        radius: Math.min(64, 0.4 * glowing.reference)
        transparentBorder: true
        opacity: 0.5
    }
    FastBlur {
        anchors.fill: shape
        source: shape
        radius: Math.min(64, 0.2 * glowing.reference)
        transparentBorder: true
    }
    FastBlur {
        anchors.fill: shape
        source: shape
        radius: Math.min(64, 0.1 * glowing.reference)
        transparentBorder: true
    }
    Glyph {
        objectName: "glowGlyph"
        anchors.fill: parent
        size: glowing.size
        name: glowing.name
        color: "white"
    }
    Glyph {
        id: fadeShape
        anchors.fill: parent
        size: glowing.size
        name: glowing.name
        visible: false
    }
    LinearGradient {
        anchors.fill: fadeShape
        source: fadeShape
        start: Qt.point(0, 0)
        end: Qt.point(0, height)
        gradient: Gradient {
            GradientStop { position: 0; color: "white" }
            GradientStop { position: 1; color: CV.alpha(glowing.color, 0.6) }
        }
    }
}
