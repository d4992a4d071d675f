import QtQuick
import QtQuick.Layouts
import Corvanta

// Every deck theme in every tile state, and the common controls, on the phone's background.
Window {
    id: gallery

    required property AppStore storeOn
    required property AppStore storeOff
    required property string pictureBase64

    readonly property real tileSize: 104
    readonly property real gap: 22
    readonly property real nameWidth: 130
    readonly property var themes: ["default", "streamdeck", "emoji", "retro", "neo_brutalism", "neon",
                                   "minimal", "arcade", "cartoon", "hologram", "sketch"]
    readonly property var colors: ["teal", "blue", "violet", "ink", "amber", "orange", "green", "pink",
                                   "red", "#FF00AA", "coral"]

    function tileFor(column, row) {
        const base = { id: "tile_" + row, label: "Terminal", icon: "terminal", color: colors[row],
                       actionType: "shell", actionConfig: {}, requiresConfirmation: false, position: row,
                       sound: null }
        return Object.assign(base, column.tile || {})
    }

    readonly property var columns: [
        { title: "idle" },
        { title: "pressed", pressed: true },
        { title: "running", runState: "running" },
        { title: "success", runState: "success" },
        { title: "failed", runState: "failed" },
        { title: "custom picture", tile: { label: "Sunset", actionConfig: { customImageBase64: pictureBase64 } } },
        { title: "live value", tile: { label: "CPU", icon: "cpu", actionType: "statCpu" } },
        { title: "toggle on", tile: { actionType: "muteMic" }, on: true },
        { title: "toggle off", tile: { actionType: "muteMic" } },
        { title: "recording", tile: { actionType: "toggleRecording" }, on: true },
        { title: "app icon", tile: { label: "Editor", actionType: "openApp", actionConfig: { appPath: "C:/Apps/Editor.exe" } } },
        { title: "confirm", tile: { label: "Shut down", icon: "bolt", requiresConfirmation: true } },
    ]

    width: nameWidth + columns.length * (tileSize + gap) + gap
    height: 60 + themes.length * (tileSize + gap) + 260
    color: "#0F0F13"
    title: "Tile gallery"

    MeshBackground {
        anchors.fill: parent
    }

    Column {
        x: gap
        y: 16
        spacing: gap

        Row {
            Item { width: gallery.nameWidth; height: 24 }
            Repeater {
                model: gallery.columns
                Text {
                    required property var modelData
                    width: gallery.tileSize + gallery.gap
                    text: modelData.title
                    color: CV.alpha("white", 0.7)
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    rightPadding: gallery.gap
                }
            }
        }

        Repeater {
            model: gallery.themes

            Row {
                id: themeRow
                required property string modelData
                required property int index

                Text {
                    width: gallery.nameWidth
                    height: gallery.tileSize
                    text: themeRow.modelData
                    color: "white"
                    font.pixelSize: 14
                    verticalAlignment: Text.AlignVCenter
                }
                Repeater {
                    model: gallery.columns

                    Item {
                        id: cell
                        required property var modelData
                        width: gallery.tileSize + gallery.gap
                        height: gallery.tileSize

                        DeckTileView {
                            objectName: (cell.modelData.pressed ? "pressed:" : "tile:") + themeRow.modelData
                            width: gallery.tileSize
                            height: gallery.tileSize
                            theme: themeRow.modelData
                            store: cell.modelData.on ? gallery.storeOn : gallery.storeOff
                            runState: cell.modelData.runState || "default"
                            tile: gallery.tileFor(cell.modelData, themeRow.index)
                        }
                    }
                }
            }
        }

        // The common controls.
        RowLayout {
            spacing: 28

            ColumnLayout {
                spacing: 18
                CVButton { label: "Pair with code" }
                CVButton { label: "Not now"; secondary: true }
            }
            Rectangle {
                Layout.preferredWidth: 360
                Layout.preferredHeight: 56
                color: CV.alpha("white", 0.04)
                radius: 12
                CVAppBar {
                    anchors.fill: parent
                    label: "Edit tile"
                    trailing: Component { Glyph { name: "settings"; size: 22; color: "white" } }
                }
            }
            Column {
                spacing: 10
                Repeater {
                    model: ["connected", "pairing", "reconnecting", "offline", "failed", "notPaired"]
                    Row {
                        required property string modelData
                        readonly property var visual: CV.connVisual(modelData)
                        spacing: 8
                        Dot { anchors.verticalCenter: parent.verticalCenter; color: parent.visual.color }
                        Text { text: parent.visual.label; color: "white"; font.pixelSize: 13 }
                    }
                }
            }
            Grid {
                columns: 3
                spacing: 10
                Repeater {
                    model: 6
                    Rectangle {
                        required property int index
                        width: 64
                        height: 64
                        color: "#FFC900"
                        PatternPainter {
                            anchors.fill: parent
                            patternIndex: parent.index
                            color: CV.alpha("black", 0.35)
                        }
                    }
                }
            }
            Rectangle {
                width: 200
                height: 200
                color: "#3A4A5A"
                ScannerOverlayPainter {
                    anchors.fill: parent
                    scanWindow: Qt.rect(30, 30, 140, 140)
                }
            }
        }
    }
}
