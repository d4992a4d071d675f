import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// A catalog item reaches the page without a drag: a click, or Return on the current item, puts it
// on the first slot that holds no tile.
Item {
    id: scene
    width: 1100
    height: 800

    StoreFixture { id: fixture }
    DesignerFixture { id: designer; store: fixture.store }

    Component {
        id: areaComponent
        DesignMainArea {
            anchors.fill: parent
            store: fixture.store
        }
    }

    TestCase {
        name: "CatalogPlacement"
        when: windowShown && fixture.ready

        function tile(id, position) {
            return { id: id, label: "Tile " + id, icon: "zap", color: "blue", actionType: "shell",
                     actionConfig: { command: "echo " + id }, requiresConfirmation: false, position: position,
                     sound: null }
        }
        function makeArea(tiles) {
            designer.setDecks([{ id: "d1", name: "One", icon: "layers", tiles: tiles, createdAt: 1, updatedAt: 1,
                                 gridSize: 2, theme: "default" }])
            const area = createTemporaryObject(areaComponent, scene)
            area.catalog.showTab(1)
            waitForRendering(area)
            return area
        }
        function positions() {
            return designer.decks()[0].tiles.map(t => t.label + "@" + t.position).sort()
        }
        function cell(area, label) {
            const grid = findChild(area.catalog, "catalogGrid")
            for (let i = 0; i < grid.count; ++i) {
                grid.positionViewAtIndex(i, GridView.Contain)
                const item = grid.itemAtIndex(i)
                if (item && item.objectName === label)
                    return item
            }
            fail("no catalog cell " + label)
        }

        function test_clickFillsTheFirstFreeSlot() {
            const area = makeArea([tile("a", 0), tile("b", 2)])
            mouseClick(cell(area, "Dim"))
            compare(positions(), ["Dim@1", "Tile a@0", "Tile b@2"])
            mouseClick(cell(area, "Dim"))
            compare(positions(), ["Dim@1", "Dim@3", "Tile a@0", "Tile b@2"])
        }

        function test_returnPlacesTheCurrentItem() {
            const area = makeArea([])
            const grid = findChild(area.catalog, "catalogGrid")
            grid.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            const label = grid.currentItem.objectName
            keyClick(Qt.Key_Return)
            compare(positions(), [label + "@0"])
            verify(findChild(grid.currentItem, "focusRing").visible)
        }

        function test_fullPageTakesNothing() {
            const tiles = []
            for (let i = 0; i < 8; ++i)
                tiles.push(tile("t" + i, i))
            const area = makeArea(tiles)
            const before = designer.notifications()
            mouseClick(cell(area, "Dim"))
            compare(designer.notifications(), before)
            compare(designer.decks()[0].tiles.length, 8)
        }
    }
}
