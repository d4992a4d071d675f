import QtQuick
import Corvanta

// One deck as a grid of tiles that fills its page without scrolling. Cell i shows the tile whose
// position is i among the deck's first cells-many tiles, or an empty placeholder.
Item {
    id: page

    required property AppStore store
    required property PhoneSession session
    property string deckId
    property string theme: "default"
    property int gridSize: 2
    property real contentAngle: 0

    signal tileTapped(var tile)

    readonly property real gap: 16
    readonly property real availableWidth: Math.max(0, width - 48)
    readonly property real availableHeight: Math.max(0, height - 48)
    readonly property bool portrait: height > width
    readonly property int cells: gridSize === 2 ? 8 : (gridSize === 3 ? 9 : gridSize * gridSize)
    readonly property int columns: {
        if (gridSize === 2)
            return portrait ? 2 : 4
        if (gridSize === 3)
            return portrait ? 3 : 5
        return portrait ? gridSize : 8
    }
    readonly property int rows: gridSize === 2 ? (portrait ? 4 : 2) : Math.ceil(cells / columns)
    readonly property real squareSide: Math.max(0, Math.min((availableWidth - (columns - 1) * gap) / columns,
                                                            (availableHeight - (rows - 1) * gap) / rows))
    readonly property real cellWidth: gridSize === 2 ? Math.max(0, (availableWidth - (columns - 1) * gap) / columns) : squareSide
    readonly property real cellHeight: gridSize === 2 ? Math.max(0, (availableHeight - (rows - 1) * gap) / rows) : squareSide
    // One row per cell: the first tile whose position is that cell, or none.
    TileListModel {
        id: slots
        store: page.store
        deckId: page.deckId
        slotCount: page.cells
    }

    Grid {
        id: grid
        objectName: "deckGrid"
        anchors.centerIn: parent
        columns: page.columns
        spacing: page.gap

        Repeater {
            model: slots

            Item {
                id: cell
                required property int index
                required property bool hasTile
                required property var tile
                objectName: "cell_" + index
                width: page.cellWidth
                height: page.cellHeight

                Rectangle {
                    anchors.fill: parent
                    visible: !cell.hasTile
                    radius: 20
                    color: CV.alpha("white", 0.05)
                }
                // The link's run state: "queued" (waits for the link to come back) and "waiting"
                // (the computer asks its user first) are told by a note over the tile.
                readonly property string runState: cell.tile && page.session.tileStates[cell.tile.id] !== undefined
                                                   ? page.session.tileStates[cell.tile.id] : "default"
                Loader {
                    anchors.fill: parent
                    active: cell.hasTile
                    sourceComponent: DeckTileView {
                        objectName: cell.tile ? "tile_" + cell.tile.id : ""
                        tile: cell.tile
                        height: cell.height
                        theme: page.theme
                        store: page.store
                        contentRotation: page.contentAngle
                        runState: cell.runState === "waiting" ? "running"
                                : cell.runState === "queued" ? "default" : cell.runState
                        onTapped: page.tileTapped(cell.tile)
                    }
                }
                Rectangle {
                    objectName: cell.tile ? "runNote_" + cell.tile.id : ""
                    visible: cell.runState === "queued" || cell.runState === "waiting"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    width: Math.min(parent.width - 12, noteGlyph.width + noteRow.spacing + noteText.implicitWidth + 20)
                    height: 28
                    radius: 14
                    color: "#2A2116"
                    border.color: CV.alpha(CV.theme.caution, 0.5)
                    border.width: 1
                    Row {
                        id: noteRow
                        anchors.centerIn: parent
                        width: parent.width - 20
                        spacing: 6
                        Glyph {
                            id: noteGlyph
                            anchors.verticalCenter: parent.verticalCenter
                            name: cell.runState === "queued" ? "schedule" : "hourglass_empty"
                            size: 14
                            color: CV.theme.caution
                        }
                        Text {
                            id: noteText
                            objectName: "runNoteText"
                            anchors.verticalCenter: parent.verticalCenter
                            width: noteRow.width - noteGlyph.width - noteRow.spacing
                            text: cell.runState === "queued" ? "Runs when back" : "Approve on computer"
                            color: CV.theme.text
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
