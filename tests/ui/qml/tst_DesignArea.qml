import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 1100
    height: 800

    StoreFixture { id: fixture }
    DesignerFixture { id: designer; store: fixture.store }

    // A design area whose width the test changes, as a window does when it first takes its size.
    Component {
        id: resizableComponent
        Item {
            readonly property alias area: inner
            height: scene.height
            DesignMainArea {
                id: inner
                anchors.fill: parent
                store: fixture.store
            }
        }
    }
    Component {
        id: areaComponent
        DesignMainArea {
            anchors.fill: parent
            store: fixture.store
        }
    }

    TestCase {
        name: "DesignArea"
        when: windowShown && fixture.ready

        function tile(id, position, fields) {
            return Object.assign({ id: id, label: "Tile " + id, icon: "zap", color: "blue", actionType: "shell",
                                   actionConfig: { command: "echo " + id }, requiresConfirmation: false,
                                   position: position, sound: null }, fields || {})
        }
        function deck(id, name, tiles, fields) {
            return Object.assign({ id: id, name: name, icon: "layers", tiles: tiles || [], createdAt: 1,
                                   updatedAt: 1, gridSize: 2, theme: "default" }, fields || {})
        }
        function tilesOf(deckId) {
            return designer.decks().find(d => d.id === deckId).tiles
        }
        function tileById(deckId, id) {
            return tilesOf(deckId).find(t => t.id === id)
        }

        function makeArea(decks, tab) {
            designer.setDecks(decks)
            const area = createTemporaryObject(areaComponent, scene)
            verify(area)
            area.catalog.showTab(tab === undefined ? 1 : tab)
            waitForRendering(area)
            return area
        }
        function slot(area, index) {
            const found = findChild(area.mockup, "slot" + index)
            verify(found, "slot" + index)
            return found
        }
        function catalogCell(area, label) {
            const grid = findChild(area.catalog, "catalogGrid")
            for (let i = 0; i < grid.count; ++i) {
                grid.positionViewAtIndex(i, GridView.Contain)
                const cell = grid.itemAtIndex(i)
                if (cell && cell.objectName === label)
                    return cell
            }
            fail("no catalog cell " + label)
        }
        function mockupTile(area, id) {
            const found = findChild(area.mockup, "mockupTile_" + id)
            verify(found, "tile " + id)
            return found
        }

        // A real pointer drag: press, move in steps past the threshold, release over the target.
        function drag(from, to) {
            const a = from.mapToItem(scene, from.width / 2, from.height / 2)
            const b = to.mapToItem(scene, to.width / 2, to.height / 2)
            mousePress(scene, a.x, a.y)
            for (let i = 1; i <= 12; ++i)
                mouseMove(scene, a.x + (b.x - a.x) * i / 12, a.y + (b.y - a.y) * i / 12, -1, Qt.LeftButton)
            mouseRelease(scene, b.x, b.y)
            wait(20)
        }

        function cleanup() {
            designer.setConnectionState("notPaired")
            designer.setPairedPhone("")
        }

        function test_catalogEntryOnEmptySlotLandsThere() {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 1)])])
            drag(catalogCell(area, "Dim"), slot(area, 5))
            const tiles = tilesOf("d1")
            compare(tiles.length, 3)
            const added = tiles.find(t => t.label === "Dim")
            verify(added.id.startsWith("t_"))
            compare(added.position, 5)
            compare(added.actionType, "brightnessDown")
            compare(added.icon, "brightnessDown")
            compare(added.color, "ink")
            compare(added.requiresConfirmation, false)
            compare(added.sound, null)
            tryVerify(() => slot(area, 5).hasTile)
        }

        function test_catalogEntryOnOccupiedSlotKeepsTheId() {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 2, { sound: "beep",
                                                                 actionConfig: { customImageBase64: "AAAA" } })])])
            drag(catalogCell(area, "Play"), slot(area, 2))
            const tiles = tilesOf("d1")
            compare(tiles.length, 2)
            const replaced = tileById("d1", "b")
            compare(replaced.label, "Play")
            compare(replaced.actionType, "media")
            compare(replaced.actionConfig, { mediaCommand: "playpause" })
            compare(replaced.position, 2)
            compare(replaced.sound, null)
        }

        function test_tileMovesAndSwaps_data() {
            return [
                { tag: "onto another tile: swap", from: "a", to: 3, positions: { a: 3, b: 0 } },
                { tag: "onto an empty slot", from: "a", to: 6, positions: { a: 6, b: 3 } },
                { tag: "onto itself", from: "b", to: 3, positions: { a: 0, b: 3 } },
            ]
        }
        function test_tileMovesAndSwaps(data) {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 3)])])
            const before = designer.notifications()
            drag(mockupTile(area, data.from), slot(area, data.to))
            compare(tileById("d1", "a").position, data.positions.a)
            compare(tileById("d1", "b").position, data.positions.b)
            if (data.tag === "onto itself")
                compare(designer.notifications(), before)
        }

        // After a drop the tiles look hovered only while the pointer is over them: the tile that was
        // carried, the one it displaced and a tile made from the catalog all return to rest.
        function test_hoverLookEndsAfterADrop_data() {
            return [
                { tag: "tile onto an empty slot", from: "a", to: 6 },
                { tag: "tile onto another tile", from: "a", to: 1 },
                { tag: "catalog item onto a tile", from: "Dim", to: 1 },
            ]
        }
        function test_hoverLookEndsAfterADrop(data) {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 1)])])
            const from = data.from.length === 1 ? mockupTile(area, data.from) : catalogCell(area, data.from)
            drag(from, slot(area, data.to))
            // The pointer rests over the drop: that tile is hovered, and only that one.
            const views = () => ["a", "b"].map(id => findChild(area.mockup, "mockupTile_" + id)).filter(v => v)
            const target = slot(area, data.to)
            tryVerify(() => views().every(v => v.hovered === (v.parent.parent === target)),
                      1000, "only the tile under the pointer is hovered")
            const away = area.mapToItem(scene, 10, area.height - 10)
            mouseMove(scene, away.x, away.y)
            tryVerify(() => views().every(v => !v.hovered), 1000, "no tile stays hovered")
            for (const v of views())
                verify(!findChild(v, "deleteBadge").visible)
        }

        function test_deleteFromTheHoverBadge() {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 1), tile("c", 2)])])
            const view = mockupTile(area, "b")
            const badge = findChild(view, "deleteBadge")
            compare(badge.visible, false)
            mouseMove(view, view.width / 2, view.height / 2)
            tryCompare(badge, "visible", true)
            mouseMove(badge, badge.width / 2, badge.height / 2)
            mouseClick(badge)
            compare(tilesOf("d1").map(t => t.id + "@" + t.position), ["a@0", "c@1"])
        }

        function test_clickSelectsAndKeysAct() {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 1)])])
            mouseClick(mockupTile(area, "a"))
            compare(area.selectedTileId, "a")
            verify(findChild(area, "inspectorPanel").visible)
            verify(!area.catalog.searchField.visible)
            keyClick(Qt.Key_Escape)
            compare(area.selectedTileId, "")
            verify(area.catalog.searchField.visible)
            mouseClick(mockupTile(area, "b"))
            keyClick(Qt.Key_Delete)
            compare(tilesOf("d1").map(t => t.id), ["a"])
            // The inspector closes with its tile rather than stay open empty.
            compare(area.selectedTileId, "")
            verify(!findChild(area, "inspectorPanel").visible)
            verify(area.catalog.searchField.visible)
        }

        // After the label field was used, Return or a click on the tile gives the keyboard back:
        // Delete then removes the tile instead of editing the label.
        function test_deleteAfterTheLabelField_data() {
            return [{ tag: "Return in the field", how: "return" }, { tag: "click on the tile", how: "click" }]
        }
        function test_deleteAfterTheLabelField(data) {
            const area = makeArea([deck("d1", "One", [tile("a", 0), tile("b", 1)])])
            mouseClick(mockupTile(area, "b"))
            const field = findChild(area, "labelField")
            verify(field)
            waitForRendering(area)  // the inspector has its place before it is clicked
            mouseClick(field)
            verify(field.activeFocus)
            keyClick(Qt.Key_End)
            keyClick(Qt.Key_X)
            compare(tileById("d1", "b").label, "Tile bx")
            if (data.how === "return")
                keyClick(Qt.Key_Return)
            else
                mouseClick(mockupTile(area, "b"))
            verify(!field.activeFocus)
            keyClick(Qt.Key_Delete)
            compare(tilesOf("d1").map(t => t.id), ["a"])
        }

        // Every OBS item has a glyph of its own and a label that is shown whole; the designer's
        // other actions that once fell back to the bolt have their own glyphs too.
        function test_catalogGlyphsAndLabels_data() {
            return [
                { tag: "OBS", tab: 2, labels: ["Toggle Recording", "Pause Recording", "Toggle Streaming",
                                               "Toggle Virtual Cam", "Switch Scene", "Toggle Audio",
                                               "Start Replay", "Save Replay"] },
                { tag: "Controls", tab: 1, labels: ["Hotkey", "Discord Control", "Smart Home"] },
            ]
        }
        function test_catalogGlyphsAndLabels(data) {
            const area = makeArea([deck("d1", "One")], data.tab)
            const glyphs = []
            for (const label of data.labels) {
                const cell = catalogCell(area, label)
                const caption = findChild(cell, "catalogLabel")
                compare(caption.text, label)
                verify(!caption.truncated, label + " is cut")
                const glyph = findChild(cell, "catalogGlyph")
                verify(glyph, label)
                verify(glyph.name !== "bolt", label + " shows the fallback bolt")
                verify(glyphs.indexOf(glyph.name) < 0, label + " shares its glyph " + glyph.name)
                glyphs.push(glyph.name)
            }
        }

        // The inspector's Action list names an OBS tile's type, not the first OBS entry's label.
        function test_obsTileActionReadsItsType() {
            const area = makeArea([deck("d1", "One", [tile("s", 0, { actionType: "obs", label: "Switch Scene",
                icon: "switchScene", actionConfig: { obsCommand: "switchScene", obsScene: "", obsSource: "" } })])])
            mouseClick(mockupTile(area, "s"))
            const choice = findChild(area, "actionType")
            verify(choice)
            compare(choice.displayText, "OBS Studio")
            verify(choice.displayText !== "Toggle Recording")
        }

        function test_withoutDecksDropsDoNothing() {
            const area = makeArea([])
            compare(findChild(area, "deckTitle").text, "Design")
            compare(findChild(area, "themeBox").visible, false)
            const before = designer.notifications()
            drag(catalogCell(area, "Dim"), slot(area, 0))
            compare(designer.notifications(), before)
            compare(designer.decks().length, 0)
        }

        function test_liveTickKeepsTheTileViews() {
            const area = makeArea([deck("d1", "One", [tile("m", 0, { actionType: "muteMic", label: "Mic" })],
                                        { theme: "streamdeck" })])
            const view = mockupTile(area, "m")
            compare(view.label, "Mute Mic")
            designer.setLiveData("muteMic", "true")
            compare(mockupTile(area, "m"), view)
            compare(view.label, "Unmute Mic")
            compare(view.glyphName, "micOff")
        }

        function test_connectionLine_data() {
            return [
                { tag: "connected, no device", state: "connected", phone: "", text: "Connected — Phone" },
                { tag: "connected", state: "connected", phone: "Pixel", text: "Connected — Pixel" },
                { tag: "offline", state: "offline", phone: "Pixel", text: "Not connected — open Corvanta on your phone" },
            ]
        }
        function test_connectionLine(data) {
            const area = makeArea([deck("d1", "One")])
            designer.setPairedPhone(data.phone)
            designer.setConnectionState(data.state)
            compare(findChild(area, "connectionText").text, data.text)
        }

        // Growing from a narrow start (a restart's first frames) leaves no empty second header row,
        // and the connection line stays centred under the mock-up through width changes.
        function test_layoutFollowsTheWidth() {
            designer.setPairedPhone("Pixel")
            designer.setConnectionState("connected")
            designer.setDecks([deck("d1", "One", [tile("a", 0)])])
            const holder = createTemporaryObject(resizableComponent, scene, { width: 420 })
            const area = holder.area
            waitForRendering(holder)
            holder.width = scene.width
            const title = findChild(area, "deckTitle")
            const header = title.parent
            tryVerify(() => Math.abs(header.height - Math.max(title.implicitHeight, 32)) < 1, 1000,
                      "header height " + header.height)
            const line = findChild(area, "connectionLine")
            const centred = () => {
                const m = area.mockup.mapToItem(area, area.mockup.width / 2, 0).x
                const c = line.mapToItem(area, line.width / 2, 0).x
                return Math.abs(m - c) < 1.5
            }
            tryVerify(centred, 1000, "connection line under the mock-up")
            mouseClick(mockupTile(area, "a"))
            tryVerify(centred, 1000, "centred with the inspector open")
            keyClick(Qt.Key_Escape)
            tryVerify(centred, 1000, "centred once it closed")
        }

        function test_headerChoicesReachTheStore() {
            const area = makeArea([deck("d1", "One", [], { theme: "galaxy", gridSize: 3 })])
            const themeBox = findChild(area, "themeBox")
            compare(themeBox.currentIndex, -1)  // a stored value outside the list shows no selection
            compare(findChild(area, "gridBox").currentText, "3x3 Grid")
            themeBox.forceActiveFocus()
            mouseClick(themeBox)
            tryCompare(themeBox.popup, "opened", true)
            const neon = themeBox.popup.contentItem.itemAtIndex(1)
            mouseClick(neon)
            compare(designer.decks()[0].theme, "neon")
            compare(themeBox.currentText, "Neon Theme")
        }

        // A search that finds nothing says so, in the Apps tab and the others.
        function test_searchWithoutMatchSaysSo_data() {
            return [{ tag: "Apps", tab: 0, text: "No applications match" },
                    { tag: "Controls", tab: 1, text: "No actions match" }]
        }
        function test_searchWithoutMatchSaysSo(data) {
            const area = makeArea([deck("d1", "One")], data.tab)
            const empty = findChild(area.catalog, "catalogEmpty")
            const search = area.catalog.searchField
            search.forceActiveFocus()
            for (const key of [Qt.Key_Q, Qt.Key_X, Qt.Key_Z, Qt.Key_Q])
                keyClick(key)
            compare(area.catalog.model.count, 0)
            verify(empty.visible)
            compare(empty.text, data.text)
            mouseClick(findChild(area.catalog, "catalogClear"))
            compare(search.text, "")
            if (data.tab === 1) verify(!empty.visible)
        }

        function test_catalogTabsAndSearch() {
            const area = makeArea([deck("d1", "One")], 1)
            const search = area.catalog.searchField
            search.forceActiveFocus()
            keyClick(Qt.Key_V)
            keyClick(Qt.Key_O)
            keyClick(Qt.Key_L)
            compare(area.catalog.model.count, 2)
            verify(findChild(area.catalog, "catalogClear").visible)
            mouseClick(findChild(area.catalog, "tabOBS"))
            compare(search.text, "")
            compare(area.catalog.model.tab, 2)
            compare(area.catalog.model.count, 8)
            verify(findChild(area.catalog, "obsSetupCard").visible)
            compare(findChild(area.catalog, "catalogCount").text, "8")
        }
    }
}
