import QtQuick
import Corvanta

// A page's first eight slots in 44 × 26 px: four columns, two rows. An application tile shows the
// application's icon, any other tile its glyph on its colour; a picture icon (a web address) shows
// the colour alone.
Rectangle {
    id: mini

    // One map per slot: filled, icon, color, appPath.
    property var slotsShown: []
    property AppStore store: null

    readonly property real gap: 1.5
    readonly property real pad: 2
    readonly property real cell: Math.min((width - 2 * pad - 3 * gap) / 4, (height - 2 * pad - gap) / 2)

    implicitWidth: 44
    implicitHeight: 26
    radius: 5
    color: "#050507"

    Grid {
        x: mini.pad
        y: mini.pad
        columns: 4
        spacing: mini.gap

        Repeater {
            model: mini.slotsShown

            Item {
                id: slot
                required property var modelData
                readonly property bool filled: modelData.filled === true
                readonly property string appPath: filled && modelData.appPath ? modelData.appPath : ""

                width: mini.cell
                height: mini.cell

                Rectangle {
                    id: cellFill
                    anchors.fill: parent
                    radius: 1.5
                    visible: !slot.filled || slot.appPath === ""
                    color: slot.filled ? CV.tile(slot.modelData.color).fill : CV.alpha("white", 0.05)

                    Glyph {
                        anchors.centerIn: parent
                        visible: slot.filled && !String(slot.modelData.icon).startsWith("http")
                        name: slot.filled ? CV.iconFor(slot.modelData.icon) : ""
                        size: 4
                        color: CV.readableOn(cellFill.color, CV.tile(slot.modelData.color).foreground)
                    }
                }
                Loader {
                    anchors.centerIn: parent
                    active: slot.appPath !== ""
                    sourceComponent: MacAppIcon {
                        store: mini.store
                        appPath: slot.appPath
                        size: 8
                        fallback: Component {
                            Glyph {
                                name: CV.iconFor(slot.modelData.icon)
                                size: 4
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
