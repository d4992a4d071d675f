import QtQuick
import QtQuick.Shapes
import Corvanta

// The box of a deck tile in its theme: shadows, fill, border and the theme's own layers (sheen,
// pattern). Changes of the look, such as a press, blend over 180 ms.
Item {
    id: box

    property string theme: "default"
    property color tileColor: "#18D2C2"
    property int position: 0
    property bool pressed: false
    property bool hasPicture: false

    // The theme's look for this tile, from the one theme table that the web page is built from too.
    readonly property var look: TileLook.look(theme, tileColor, position, pressed, hasPicture)
    // Ink for what is drawn on the box: the tile colour, or light or dark ink where that colour would
    // not stand out from the box (an "ink" glyph on a grey tile).
    readonly property color ink: look.ink
    // The tile's own glyph: the theme's ink where it has one, else `ink`.
    readonly property color glyphColor: look.glyphColor
    // The border's width: what lies inside the box starts this far in.
    readonly property real inset: look.borderWidth

    readonly property int blendDuration: 180

    // Two shadow slots serve every theme; an unused slot is transparent.
    Repeater {
        model: 2

        BoxShadow {
            required property int index
            readonly property var spec: index < box.look.shadows.length ? box.look.shadows[index] : null

            objectName: "shadow" + index
            anchors.fill: parent
            radius: box.look.radius
            color: spec ? spec.color : "transparent"
            offsetX: spec ? spec.dx : 0
            offsetY: spec ? spec.dy : 0
            blur: spec ? spec.blur : 0
            spread: spec ? spec.spread : 0
            Behavior on color { ColorAnimation { duration: box.blendDuration } }
            Behavior on offsetX { NumberAnimation { duration: box.blendDuration } }
            Behavior on offsetY { NumberAnimation { duration: box.blendDuration } }
            Behavior on blur { NumberAnimation { duration: box.blendDuration } }
        }
    }

    Rectangle {
        id: fill
        objectName: "boxFill"
        anchors.fill: parent
        visible: !box.look.gradient
        radius: box.look.radius
        color: box.look.fill
        border.color: box.look.bevel ? "transparent" : box.look.borderColor
        border.width: box.look.bevel ? 0 : box.look.borderWidth
        Behavior on color { ColorAnimation { duration: box.blendDuration } }
    }

    DiagonalGradientBox {
        objectName: "boxGradient"
        anchors.fill: parent
        visible: box.look.gradient
        radius: box.look.radius
        colors: box.look.gradientColors
        positions: box.look.gradientPositions
        borderColor: box.look.borderColor
        borderWidth: box.look.borderWidth
    }

    // Raised or, pressed, sunken: light from the top left.
    Shape {
        id: bevel
        objectName: "bevel"
        anchors.fill: parent
        visible: box.look.bevel
        readonly property real w: width
        readonly property real h: height
        readonly property real b: box.look.borderWidth
        readonly property color lit: box.look.bevelLight
        readonly property color shaded: box.look.bevelShade

        ShapePath {
            strokeWidth: -1
            fillColor: bevel.lit
            Behavior on fillColor { ColorAnimation { duration: box.blendDuration } }
            startX: 0; startY: 0
            PathLine { x: bevel.w; y: 0 }
            PathLine { x: bevel.w - bevel.b; y: bevel.b }
            PathLine { x: bevel.b; y: bevel.b }
            PathLine { x: bevel.b; y: bevel.h - bevel.b }
            PathLine { x: 0; y: bevel.h }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: bevel.shaded
            Behavior on fillColor { ColorAnimation { duration: box.blendDuration } }
            startX: bevel.w; startY: 0
            PathLine { x: bevel.w; y: bevel.h }
            PathLine { x: 0; y: bevel.h }
            PathLine { x: bevel.b; y: bevel.h - bevel.b }
            PathLine { x: bevel.w - bevel.b; y: bevel.h - bevel.b }
            PathLine { x: bevel.w - bevel.b; y: bevel.b }
            PathLine { x: bevel.w; y: 0 }
        }
    }

    // The theme's own layers, inside the border.
    Item {
        anchors.fill: parent
        anchors.margins: box.inset

        DiagonalGradientBox {
            objectName: "sheen"
            anchors.fill: parent
            visible: box.look.sheen
            radius: box.look.radius
            colors: box.look.sheenColors
            positions: box.look.sheenPositions
        }
        PatternPainter {
            objectName: "pattern"
            anchors.fill: parent
            visible: box.look.pattern
            clip: true
            patternIndex: box.look.patternIndex
            color: box.look.patternColor
        }
    }
}
