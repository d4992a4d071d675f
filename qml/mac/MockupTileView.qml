import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Corvanta

// A tile of the designer's phone mock-up, filling its slot, in the look of the page's theme, with
// the hover, selected and drop-target states and, while hovered, a delete badge on its top-right
// corner. Items declared inside it (the slot's drag and click handling) lie above the tile and
// below the badge.
Item {
    id: view

    // The tile in its stored form (see TileListModel's "tile" role).
    required property var tile
    property bool isDropTarget: false
    property bool isSelected: false
    property string theme: "default"
    property AppStore store: null
    property bool showsBadge: true
    // What the tile is drawn on: its translucent fills are seen against it.
    property color backdrop: "black"

    default property alias interaction: interactionLayer.data
    readonly property bool hovered: tileHover.hovered || badgeHover.hovered

    signal deleteRequested()

    // What the view derives from the tile and the live values.
    readonly property real t: width
    readonly property var config: tile && tile.actionConfig ? tile.actionConfig : ({})
    readonly property string actionType: tile && tile.actionType ? tile.actionType : "openApp"
    readonly property int position: tile && tile.position ? tile.position : 0
    readonly property var toggle: TileLook.toggle(actionType, liveData.liveData)
    readonly property color fillColor: toggle.hasColor ? toggle.color : CV.tile(tile ? tile.color : "").fill
    readonly property color foreColor: toggle.hasColor ? toggle.color : CV.tile(tile ? tile.color : "").foreground
    readonly property string label: toggle.isToggle ? toggle.label : (tile && tile.label ? tile.label : "")
    readonly property string glyphName: toggle.isToggle ? toggle.icon : (tile && tile.icon ? tile.icon : "")
    readonly property string appPath: actionType === "openApp" && typeof config.appPath === "string" ? config.appPath : ""
    readonly property bool hasPicture: picture.valid
    readonly property bool active: isDropTarget || hovered || isSelected
    readonly property string look: ["neon", "minimal", "arcade", "cartoon", "neo_brutalism", "hologram",
                                    "streamdeck", "retro", "sketch", "emoji"].indexOf(theme) >= 0 ? theme : "default"

    readonly property color borderB: isDropTarget ? "#18D2C2" : isSelected ? "white"
                                     : look === "neon" ? fillColor : CV.alpha(fillColor, 0.3)
    readonly property real borderW: isDropTarget || isSelected || look === "neon" ? 2 : look === "minimal" ? 0 : 1
    readonly property var deco: decorationFor(look)
    // The tile's own glyph colour, or light or dark ink where that would not stand out from the fill.
    readonly property color glyphColor: CV.readableOn(Qt.tint(backdrop, deco.gradient ? "#09090B" : deco.fill), fillColor)

    function hard(color, dx, dy) {
        return { color: color, dx: dx, dy: dy, blur: 0, spread: 0 }
    }
    function soft(color, blur, spread, dx, dy) {
        return { color: color, dx: dx || 0, dy: dy || 0, blur: blur, spread: spread || 0 }
    }

    // Fill, corner radius, border and shadows of each theme.
    function decorationFor(look) {
        const g = CV.alpha(foreColor, active ? 0.3 : 0.18)
        const none = "transparent"
        switch (look) {
        case "neon":
            return { fill: "#0D0D0F", radius: 16, border: borderB, width: borderW,
                     shadows: [isSelected ? soft(CV.alpha("white", 0.2), 10, 2) : soft(CV.alpha(fillColor, 0.6), 16)] }
        case "minimal":
            return { fill: g, radius: 12, border: borderB, width: borderW,
                     shadows: isSelected ? [soft(CV.alpha("white", 0.1), 10, 2)] : [] }
        case "arcade":
            return { fill: g, radius: 4, border: fillColor, width: 4,
                     shadows: [hard(isSelected ? fillColor : CV.alpha(fillColor, 0.6), 4, 4)] }
        case "cartoon":
            return { fill: g, radius: 16, border: "black", width: 4,
                     shadows: [hard(isSelected ? "white" : "black", 4, 4)] }
        case "neo_brutalism": {
            const c = TileLook.neoColor(position)
            const offset = isSelected ? 2 : 6
            return { fill: active ? CV.alpha(c, 0.8) : c, radius: 0, border: "black", width: 4,
                     shadows: [hard(TileLook.neoColor(position + 1), offset, offset)] }
        }
        case "hologram":
            return { fill: CV.alpha(foreColor, active ? 0.2 : 0.1), radius: 30, border: CV.alpha("#18D2C2", 0.5), width: 2,
                     shadows: isSelected ? [soft(CV.alpha("#18D2C2", 0.4), 20, -2)]
                                         : [soft(CV.alpha("#18D2C2", 0.2), 20, -5), soft(CV.alpha("#4F8CFF", 0.2), 20, -5, 0, 10)] }
        case "streamdeck":
            if (hasPicture)
                return { fill: none, radius: 22, border: none, width: 0, shadows: [] }
            return { fill: none, gradient: true, radius: 22, border: isSelected ? "white" : fillColor,
                     width: isSelected ? 2.5 : 2,
                     shadows: [isSelected ? soft(CV.alpha("white", 0.4), 16, 2)
                                          : soft(CV.alpha(fillColor, hovered ? 0.6 : 0.4), hovered ? 20 : 16)] }
        case "retro":
            return { fill: "#C0C0C0", radius: 0, border: none, width: 3, bevel: true, shadows: [] }
        case "sketch":
            return { fill: active ? CV.alpha(foreColor, 0.3) : none, radius: 4, border: fillColor, width: 2,
                     shadows: [hard(CV.alpha(fillColor, 0.4), 3, 4), hard(CV.alpha(fillColor, 0.2), -2, -3)] }
        case "emoji":
            return { fill: isSelected || hovered ? CV.alpha("white", 0.1) : none, radius: 24, border: none, width: 0,
                     shadows: [] }
        default:
            return { fill: g, radius: 24, border: borderB, width: borderW,
                     shadows: isSelected ? [soft(CV.alpha("white", 0.1), 10, 2)] : [] }
        }
    }

    implicitWidth: 108
    implicitHeight: 100

    StoreView {
        id: liveData
        store: view.store
    }
    TilePicture {
        id: picture
        base64: typeof view.config.customImageBase64 === "string" ? view.config.customImageBase64 : ""
    }
    HoverHandler {
        id: tileHover
        cursorShape: Qt.PointingHandCursor
    }

    Repeater {
        model: 2

        BoxShadow {
            required property int index
            readonly property var spec: index < view.deco.shadows.length ? view.deco.shadows[index] : null

            anchors.fill: parent
            radius: view.deco.radius
            color: spec ? spec.color : "transparent"
            offsetX: spec ? spec.dx : 0
            offsetY: spec ? spec.dy : 0
            blur: spec ? spec.blur : 0
            spread: spec ? spec.spread : 0
            Behavior on color { ColorAnimation { duration: 150 } }
            Behavior on offsetX { NumberAnimation { duration: 150 } }
            Behavior on offsetY { NumberAnimation { duration: 150 } }
        }
    }

    Rectangle {
        objectName: "tileFill"
        anchors.fill: parent
        visible: !view.deco.gradient
        radius: view.deco.radius
        color: view.deco.fill
        border.color: view.deco.bevel ? "transparent" : view.deco.border
        border.width: view.deco.bevel ? 0 : view.deco.width
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }
    }
    DiagonalGradientBox {
        anchors.fill: parent
        visible: view.deco.gradient === true
        radius: view.deco.radius
        colors: [CV.alpha(view.fillColor, 0.15), "#09090B"]
        borderColor: view.deco.border
        borderWidth: view.deco.width
    }
    // Raised or, selected or hovered, sunken: light from the top left.
    Shape {
        id: bevel
        anchors.fill: parent
        visible: view.deco.bevel === true
        readonly property real b: 3
        readonly property bool sunken: view.isSelected || view.hovered

        ShapePath {
            strokeWidth: -1
            fillColor: bevel.sunken ? "#808080" : "white"
            startX: 0; startY: 0
            PathLine { x: bevel.width; y: 0 }
            PathLine { x: bevel.width - bevel.b; y: bevel.b }
            PathLine { x: bevel.b; y: bevel.b }
            PathLine { x: bevel.b; y: bevel.height - bevel.b }
            PathLine { x: 0; y: bevel.height }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            strokeWidth: -1
            fillColor: bevel.sunken ? "white" : "#404040"
            startX: bevel.width; startY: 0
            PathLine { x: bevel.width; y: bevel.height }
            PathLine { x: 0; y: bevel.height }
            PathLine { x: bevel.b; y: bevel.height - bevel.b }
            PathLine { x: bevel.width - bevel.b; y: bevel.height - bevel.b }
            PathLine { x: bevel.width - bevel.b; y: bevel.b }
            PathLine { x: bevel.width; y: 0 }
        }
    }
    PatternPainter {
        anchors.fill: parent
        anchors.margins: view.deco.width
        visible: view.look === "neo_brutalism"
        clip: true
        patternIndex: TileLook.patternIndex(view.position)
        color: CV.alpha("black", 0.15)
    }

    // The content.
    Loader {
        anchors.fill: parent
        anchors.margins: view.deco.width
        sourceComponent: {
            if (view.look === "streamdeck")
                return view.hasPicture ? streamdeckPicture : streamdeckContent
            if (view.hasPicture)
                return pictureContent
            if (view.appPath !== "")
                return appIconContent
            return view.look === "emoji" ? emojiContent : glyphContent
        }
    }

    Item {
        id: interactionLayer
        anchors.fill: parent
    }

    // Deletes the tile at once.
    Rectangle {
        id: badge
        objectName: "deleteBadge"
        visible: view.showsBadge && view.hovered
        x: view.width - width + 8
        y: -8
        width: 26
        height: 26
        radius: 13
        color: "#EF4444"

        BoxShadow {
            anchors.fill: parent
            z: -1
            radius: 13
            color: CV.alpha("black", 0.35)
            offsetY: 2
            blur: 4
        }
        Glyph {
            anchors.centerIn: parent
            name: "close"
            size: 14
            color: "white"
        }
        HoverHandler {
            id: badgeHover
            cursorShape: Qt.PointingHandCursor
        }
        ToolTip.visible: badgeHover.hovered
        ToolTip.text: "Delete tile"
        ToolTip.delay: 600
        TapHandler {
            onTapped: view.deleteRequested()
        }
    }

    Component {
        id: streamdeckPicture
        Image {
            objectName: "picture"
            source: picture.source + "?radius=" + (width > 0 ? 22 / width : 0)
            sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
            fillMode: Image.PreserveAspectCrop
        }
    }
    Component {
        id: pictureContent
        Item {
            Image {
                objectName: "picture"
                anchors.centerIn: parent
                width: 0.9 * view.t
                height: Math.min(0.9 * view.t, parent.height)
                source: picture.source + "?radius=0.2"
                sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
                fillMode: Image.PreserveAspectCrop
            }
        }
    }
    Component {
        id: appIconContent
        Item {
            MacAppIcon {
                objectName: "appIcon"
                anchors.centerIn: parent
                store: view.store
                appPath: view.appPath
                size: Math.min(0.9 * view.t, parent.height)
                fallback: Component {
                    Glyph {
                        name: CV.iconFor(view.glyphName)
                        size: 0.5 * view.t
                        color: view.glyphColor
                    }
                }
            }
        }
    }
    Component {
        id: emojiContent
        Item {
            Text {
                objectName: "emoji"
                anchors.centerIn: parent
                text: TileLook.emoji(view.glyphName)
                font.family: CV.emojiFamily
                font.pixelSize: Math.max(1, 0.5 * view.t)
            }
        }
    }
    Component {
        id: glyphContent
        Item {
            Glyph {
                objectName: "glyph"
                anchors.centerIn: parent
                name: CV.iconFor(view.glyphName)
                size: 0.5 * view.t
                color: view.look === "retro" || view.look === "neo_brutalism" ? CV.alpha("black", 0.87) : view.glyphColor
            }
        }
    }
    Component {
        id: streamdeckContent
        Column {
            Item {
                width: parent.width
                height: parent.height - labelRow.height

                Loader {
                    anchors.centerIn: parent
                    sourceComponent: view.appPath !== "" ? streamdeckIcon : streamdeckGlow
                }
            }
            Item {
                id: labelRow
                width: parent.width
                height: labelText.implicitHeight + 0.1 * view.t

                Text {
                    id: labelText
                    objectName: "label"
                    x: 4
                    width: parent.width - 8
                    text: view.label
                    textFormat: Text.PlainText
                    color: CV.alpha("white", 0.95)
                    font.pixelSize: Math.max(1, 0.14 * view.t)
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.3
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
    Component {
        id: streamdeckIcon
        MacAppIcon {
            store: view.store
            appPath: view.appPath
            size: 0.55 * view.t
            fallback: Component {
                Glyph {
                    name: CV.iconFor(view.glyphName)
                    size: 0.4 * view.t
                    color: view.glyphColor
                }
            }
        }
    }
    Component {
        id: streamdeckGlow
        GlowingGlyph {
            name: CV.iconFor(view.glyphName)
            size: 0.45 * view.t
            reference: view.t
            color: view.fillColor
        }
    }
}
