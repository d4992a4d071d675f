import QtQuick
import QtQuick.Controls
import Corvanta

// "Edit Deck": every tile of the active deck, a tap edits it, and a button adds one.
Item {
    id: editDeck
    objectName: "editDeck"

    required property AppStore store
    required property PhoneSession session
    property real contentAngle: 0

    signal back()
    signal addTile()
    signal editTile(var tile)

    readonly property bool portrait: height >= width
    readonly property int columns: portrait ? 3 : 4
    readonly property string theme: session.activeDeck.theme !== undefined ? session.activeDeck.theme : "default"

    // The active deck's tiles in ascending position.
    TileListModel {
        id: tiles
        store: editDeck.store
    }

    CVAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        label: "Edit Deck"
        onBack: editDeck.back()
        trailing: Component {
            TextButton {
                objectName: "doneButton"
                text: "Done"
                onClicked: editDeck.back()
            }
        }
    }

    Flickable {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: content
            width: flick.width

            Text {
                x: 20
                width: parent.width - 40
                topPadding: 16
                visible: editDeck.session.activeDeckId === ""
                text: "There is no deck yet. Create one on your computer."
                color: "#8A93A6"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            Grid {
                id: grid
                objectName: "tileGrid"
                x: 20
                topPadding: 16
                bottomPadding: 16
                columns: editDeck.columns
                spacing: 12
                readonly property real cellWidth: (content.width - 40 - (columns - 1) * spacing) / columns

                Repeater {
                    model: tiles
                    Item {
                        id: cell
                        required property var tile
                        width: grid.cellWidth
                        height: grid.cellWidth / 0.9
                        DeckTileView {
                            objectName: "edit_" + cell.tile.id
                            anchors.fill: parent
                            tile: cell.tile
                            theme: editDeck.theme
                            store: editDeck.store
                            contentRotation: editDeck.contentAngle
                            onTapped: editDeck.editTile(cell.tile)
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: addButton.height + 48
                visible: editDeck.session.activeDeckId !== ""
                CVButton {
                    id: addButton
                    objectName: "addTileButton"
                    x: 20
                    y: 24
                    width: parent.width - 40
                    label: "+ Add Tile"
                    secondary: true
                    expand: true
                    onClicked: editDeck.addTile()
                }
            }
        }
    }
}
