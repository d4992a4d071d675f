import QtQuick
import QtQuick.Controls
import Corvanta

// The tile inspector as the design area shows it, on the right of the window, for the tile named by
// the fixture; optionally scrolled, or with its colour dialog or GIF picker open.
Item {
    id: face

    required property AppStore store

    // Set by the fixture rows: "inspectorShot.tileId" and so on.
    QtObject {
        id: shot
        objectName: "inspectorShot"
        property string deckId
        property string tileId
        property real scroll: 0  // 0 top … 1 bottom
        property string open: ""  // "", "color" or "gif"
    }

    function prepare() {
        const flick = find(inspector, "inspectorScroll")
        flick.contentY = Math.max(0, flick.contentHeight - flick.height) * shot.scroll
        if (shot.open === "color") {
            find(inspector, "customColorButton").clicked()
        } else if (shot.open === "gif") {
            find(inspector, "searchGiphy").clicked()
            return 1500
        }
        return 700
    }
    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Rectangle { anchors.fill: parent; color: "#0B0B0F" }
    Label {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -160
        text: "Design area"
        color: Qt.rgba(1, 1, 1, 0.2)
    }
    Rectangle {
        x: inspector.x - 1
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    MacTileInspector {
        id: inspector
        anchors.right: parent.right
        width: 320
        height: parent.height
        store: face.store
        deckId: shot.deckId
        tileId: shot.tileId
    }
}
