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

    readonly property var look: lookFor(theme, tileColor, position, pressed, hasPicture)
    // The tile colour for what is drawn on the box, or light or dark ink where that colour would not
    // stand out from the box (an "ink" glyph on a grey tile).
    readonly property color glyphColor: CV.readableOn(Qt.tint(CV.theme.background, look.gradient ? "#09090B" : look.fill),
                                                      tileColor)
    // The border's width: what lies inside the box starts this far in.
    readonly property real inset: look.borderWidth

    readonly property int blendDuration: 180

    function shadow(color, dx, dy, blur, spread) {
        return { color: color, dx: dx, dy: dy, blur: blur, spread: spread || 0 }
    }

    function lookFor(theme, c, position, pressed, hasPicture) {
        const none = "transparent"
        const base = { fill: "#1C1C1E", gradient: false, radius: 44, borderColor: none, borderWidth: 0,
                       bevel: false, shadows: [] }
        switch (theme) {
        case "neon":
            return Object.assign(base, { fill: "#0D0D0F", radius: 16, borderColor: c, borderWidth: 2,
                                         shadows: [shadow(CV.alpha(c, 0.6), 0, 0, 16)] })
        case "minimal":
            return Object.assign(base, { radius: 24 })
        case "arcade":
            return Object.assign(base, { radius: 4, borderColor: c, borderWidth: 4,
                                         shadows: [shadow(CV.alpha(c, 0.8), 4, 4, 0)] })
        case "cartoon":
            return Object.assign(base, { radius: 16, borderColor: "black", borderWidth: 4,
                                         shadows: [shadow("black", 4, 4, 0)] })
        case "neo_brutalism": {
            const fill = TileLook.neoColor(position)
            const offset = pressed ? 2 : 6
            return Object.assign(base, { fill: pressed ? CV.alpha(fill, 0.8) : fill, radius: 0,
                                         borderColor: "black", borderWidth: 4,
                                         shadows: [shadow(TileLook.neoColor(position + 1), offset, offset, 0)] })
        }
        case "hologram":
            return Object.assign(base, { fill: CV.alpha("#1C1C1E", 0.1), radius: 30,
                                         borderColor: CV.alpha("#18D2C2", 0.5), borderWidth: 2,
                                         shadows: [shadow(CV.alpha("#18D2C2", 0.2), 0, 0, 20, -5),
                                                   shadow(CV.alpha("#4F8CFF", 0.2), 0, 10, 20, -5)] })
        case "streamdeck":
            if (hasPicture)
                return Object.assign(base, { fill: none, radius: 22 })
            return Object.assign(base, { fill: none, gradient: true, radius: 22, borderColor: c, borderWidth: 2,
                                         shadows: [pressed ? shadow(CV.alpha(c, 0.6), 0, 0, 20)
                                                           : shadow(CV.alpha(c, 0.4), 0, 0, 16)] })
        case "retro":
            return Object.assign(base, { fill: "#C0C0C0", radius: 0, borderWidth: 3, bevel: true })
        case "sketch":
            return Object.assign(base, { fill: pressed ? CV.alpha("#1C1C1E", 0.3) : none, radius: 4,
                                         borderColor: c, borderWidth: 2,
                                         shadows: [shadow(CV.alpha(c, 0.4), 3, 4, 0),
                                                   shadow(CV.alpha(c, 0.2), -2, -3, 0)] })
        case "emoji":
            return Object.assign(base, { fill: pressed ? CV.alpha("white", 0.1) : none, radius: 24 })
        default:
            return Object.assign(base, { borderColor: CV.alpha("white", 0.05), borderWidth: 1,
                                         shadows: [shadow(CV.alpha("black", 0.3), 0, 4, 10)] })
        }
    }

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
        colors: [CV.alpha(box.tileColor, 0.15), "#09090B"]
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
        readonly property color lit: box.pressed ? "#808080" : "white"
        readonly property color shaded: box.pressed ? "white" : "#404040"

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
            visible: box.theme === "default"
            radius: 44
            colors: [CV.alpha("white", 0.08), "transparent"]
        }
        DiagonalGradientBox {
            objectName: "hologramSheen"
            anchors.fill: parent
            visible: box.theme === "hologram"
            radius: 30
            colors: [CV.alpha("white", 0.2), "transparent", CV.alpha("white", 0.05)]
            positions: [0, 0.5, 1]
        }
        PatternPainter {
            objectName: "pattern"
            anchors.fill: parent
            visible: box.theme === "neo_brutalism"
            clip: true
            patternIndex: TileLook.patternIndex(box.position)
            color: CV.alpha("black", 0.15)
        }
    }
}
