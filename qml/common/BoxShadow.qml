import QtQuick
import Corvanta

// The shadow of a rounded box, drawn behind it: a solid offset copy when it has no blur, a soft
// glow otherwise. Spread grows (or, negative, shrinks) the shape before the blur.
Item {
    id: shadow

    property color color: "black"
    property real offsetX: 0
    property real offsetY: 0
    property real blur: 0
    property real spread: 0
    property real radius: 0

    readonly property bool blurred: blur > 0

    Rectangle {
        visible: !shadow.blurred && shadow.color.a > 0
        x: shadow.offsetX - shadow.spread
        y: shadow.offsetY - shadow.spread
        width: shadow.width + 2 * shadow.spread
        height: shadow.height + 2 * shadow.spread
        radius: Math.max(0, shadow.radius + shadow.spread)
        color: shadow.color
    }
    // The software renderer draws no shader effects, so there the glow is not even loaded.
    Loader {
        active: shadow.blurred && shadow.color.a > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        x: shadow.offsetX - shadow.spread
        y: shadow.offsetY - shadow.spread
        width: shadow.width + 2 * shadow.spread
        height: shadow.height + 2 * shadow.spread
        source: "BoxGlow.qml"
        onLoaded: {
            item.glowRadius = Qt.binding(() => shadow.blur)
            item.cornerRadius = Qt.binding(() => Math.min(Math.max(0, shadow.radius + shadow.spread) + shadow.blur,
                                                          Math.min(width, height) / 2 + shadow.blur))
            item.color = Qt.binding(() => shadow.color)
        }
    }
}
