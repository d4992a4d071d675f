import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in until the tile inspector lands: names the selected tile.
Item {
    required property AppStore store
    property string deckId
    property string tileId

    Label {
        anchors.centerIn: parent
        text: parent.tileId === "" ? "" : "Tile " + parent.tileId
        color: "white"
    }
}
