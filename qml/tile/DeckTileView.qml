import QtQuick
import Corvanta

// One tile of a deck as a square button in the look of the deck's theme. The centre shows, first
// that applies: the run feedback, the tile's own picture, a live value ("streamdeck" only), the
// application's icon, an emoji ("emoji" only) or the tile's glyph. Only "streamdeck" prints the
// label inside the tile.
Item {
    id: view

    // The tile in its stored form: label, icon, color, actionType, actionConfig,
    // requiresConfirmation, position, sound.
    required property var tile
    // "default", "running", "success" or "failed".
    property string runState: "default"
    // Radians; turns the content, not the box, following the device.
    property real contentRotation: 0
    property string theme: "default"
    property AppStore store: null

    signal tapped()

    readonly property bool pressed: tap.pressed

    // What the view derives from the tile, its inputs and the store.
    readonly property real d: width
    readonly property var config: tile && tile.actionConfig ? tile.actionConfig : ({})
    readonly property string actionType: tile && tile.actionType ? tile.actionType : "openApp"
    readonly property int position: tile && tile.position ? tile.position : 0
    readonly property var toggle: TileLook.toggle(actionType, storeView.liveData)
    readonly property color tileColor: toggle.hasColor ? toggle.color : CV.tile(tile ? tile.color : "").fill
    readonly property string label: toggle.isToggle ? toggle.label : (tile && tile.label ? tile.label : "")
    readonly property string glyphName: toggle.isToggle ? toggle.icon : (tile && tile.icon ? tile.icon : "")
    readonly property var liveValue: TileLook.liveValue(actionType, storeView.liveData)
    readonly property string appPath: actionType === "openApp" && typeof config.appPath === "string" ? config.appPath : ""
    readonly property bool hasPicture: picture.valid
    readonly property bool hasOwnSound: tile && typeof tile.sound === "string" && tile.sound !== ""
    readonly property bool showsLock: tile && tile.requiresConfirmation === true && runState !== "running"
    readonly property string contentKind: {
        if (runState === "running" || runState === "success" || runState === "failed")
            return runState
        if (hasPicture)
            return "picture"
        if (theme === "streamdeck")
            return liveValue !== undefined ? "live" : (appPath !== "" ? "appIcon" : "glow")
        if (appPath !== "")
            return "appIcon"
        return theme === "emoji" ? "emoji" : "glyph"
    }

    function _emojiForIcon(name) {
        return TileLook.emoji(name)
    }

    implicitWidth: 120
    implicitHeight: width

    scale: pressed ? TileLook.sizes.pressedScale : 1
    Behavior on scale { NumberAnimation { duration: 90 } }

    StoreView {
        id: storeView
        store: view.store
    }

    TilePicture {
        id: picture
        base64: typeof view.config.customImageBase64 === "string" ? view.config.customImageBase64 : ""
    }

    TapHandler {
        id: tap
        onPressedChanged: {
            if (pressed) {
                if (storeView.hapticFeedback)
                    Feedback.impact(Feedback.Heavy)
                // A tile with a sound of its own plays that when it runs instead.
                if (storeView.soundFeedback && !view.hasOwnSound)
                    Feedback.click()
            } else if (storeView.hapticFeedback) {
                Feedback.impact(Feedback.Light)
            }
        }
        onTapped: view.tapped()
    }

    TileBox {
        id: box
        anchors.fill: parent
        theme: view.theme
        tileColor: view.tileColor
        position: view.position
        pressed: view.pressed
        hasPicture: view.hasPicture
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: box.inset

        Item {
            id: content
            objectName: "content"
            anchors.fill: parent
            rotation: view.contentRotation * 180 / Math.PI
            Behavior on rotation { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }

            Loader {
                anchors.fill: parent
                sourceComponent: {
                    switch (view.contentKind) {
                    case "running": return spinnerContent
                    case "success": return successContent
                    case "failed": return failedContent
                    case "picture": return pictureContent
                    case "emoji": return emojiContent
                    case "glyph": return glyphContent
                    case "appIcon": return view.theme === "streamdeck" ? streamdeckContent : appIconContent
                    default: return streamdeckContent
                    }
                }
            }
        }

        LockBadge {
            objectName: "lockBadge"
            visible: view.showsLock
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: TileLook.sizes.lockInset
            anchors.rightMargin: TileLook.sizes.lockInset
        }
    }

    Component {
        id: spinnerContent
        Item {
            Spinner {
                objectName: "runSpinner"
                anchors.centerIn: parent
                width: TileLook.sizes.spinner * view.d
                height: width
                strokeWidth: 4
                color: view.tileColor
            }
        }
    }

    Component {
        id: successContent
        Item {
            Glyph {
                objectName: "successGlyph"
                anchors.centerIn: parent
                name: "check_rounded"
                size: TileLook.sizes.feedback * view.d
                color: box.ink
            }
        }
    }

    Component {
        id: failedContent
        Item {
            Glyph {
                objectName: "failedGlyph"
                anchors.centerIn: parent
                name: "close_rounded"
                size: TileLook.sizes.feedback * view.d
                color: box.ink
            }
        }
    }

    Component {
        id: pictureContent
        Item {
            readonly property real side: view.theme === "streamdeck" ? view.d : TileLook.sizes.picture * view.d
            readonly property real radius: view.theme === "streamdeck" ? 22 : 0.2 * view.d

            Image {
                objectName: "picture"
                anchors.centerIn: parent
                width: parent.side
                height: parent.side
                source: picture.source + "?radius=" + (parent.side > 0 ? parent.radius / parent.side : 0)
                sourceSize: Qt.size(Math.ceil(parent.side), Math.ceil(parent.side))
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
                size: TileLook.sizes.appIcon * view.d
                fallback: Component {
                    Glyph {
                        objectName: "glyph"
                        name: CV.iconFor(view.glyphName)
                        size: TileLook.sizes.glyph * view.d
                        color: box.ink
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
                text: view._emojiForIcon(view.glyphName)
                font.family: CV.emojiFamily
                font.pixelSize: Math.max(1, TileLook.sizes.emoji * view.d)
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
                size: TileLook.sizes.glyph * view.d
                color: box.glyphColor
            }
        }
    }

    // "streamdeck": the centre piece above, the label in a row below it.
    Component {
        id: streamdeckContent
        Column {
            Item {
                width: parent.width
                height: parent.height - labelRow.height

                Loader {
                    anchors.centerIn: parent
                    active: view.contentKind === "live"
                    sourceComponent: Column {
                        spacing: 4

                        Glyph {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: CV.iconFor(view.glyphName)
                            size: TileLook.sizes.liveGlyph * view.d
                            color: box.ink
                            opacity: 0.5
                        }
                        Text {
                            objectName: "liveValue"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: view.liveValue !== undefined ? view.liveValue : ""
                            textFormat: Text.PlainText
                            color: box.ink
                            font.pixelSize: Math.max(1, TileLook.sizes.liveValue * view.d)
                            font.weight: Font.Bold
                            font.letterSpacing: -0.5
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }

                Loader {
                    anchors.centerIn: parent
                    active: view.contentKind === "appIcon"
                    sourceComponent: MacAppIcon {
                        objectName: "appIcon"
                        store: view.store
                        appPath: view.appPath
                        size: 0.55 * view.d
                        fallback: Component {
                            Glyph {
                                objectName: "glyph"
                                name: CV.iconFor(view.glyphName)
                                size: 0.4 * view.d
                                color: box.ink
                            }
                        }
                    }
                }

                // By file, so the effects module loads only once a glowing tile is shown.
                Loader {
                    anchors.centerIn: parent
                    active: view.contentKind === "glow"
                    source: "GlowingGlyph.qml"
                    onLoaded: {
                        item.name = Qt.binding(() => CV.iconFor(view.glyphName))
                        item.size = Qt.binding(() => TileLook.sizes.glow * view.d)
                        item.reference = Qt.binding(() => view.d)
                        item.color = Qt.binding(() => view.tileColor)
                    }
                }
            }

            Item {
                id: labelRow
                width: parent.width
                height: labelText.implicitHeight + TileLook.sizes.labelGap * view.d

                Text {
                    id: labelText
                    objectName: "label"
                    x: 4
                    width: parent.width - 8
                    text: view.label
                    textFormat: Text.PlainText  // labels come from documents and phones
                    color: CV.alpha("white", 0.95)
                    font.pixelSize: Math.max(1, TileLook.sizes.label * view.d)
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.3
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
