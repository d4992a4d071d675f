import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// The sidebar's page list with many pages, and what a page switch does to the designer.
Item {
    id: scene
    width: 1280
    height: 800

    StoreFixture { id: fixture }
    DesignerFixture { id: designer; store: fixture.store }
    // Page switches that do not come from the list (an application gaining the foreground).
    DeckDesigner { id: pages; store: fixture.store }

    Component {
        id: shellComponent
        MacShell {
            anchors.fill: parent
            store: fixture.store
        }
    }

    Component {
        id: sizedShellComponent
        MacShell {
            store: fixture.store
        }
    }

    TestCase {
        name: "PageList"
        when: windowShown && fixture.ready

        function tile(id, position) {
            return { id: id, label: "Tile " + id, icon: "zap", color: "blue", actionType: "shell",
                     actionConfig: { command: "echo " + id }, requiresConfirmation: false, position: position,
                     sound: null }
        }
        function manyDecks(count) {
            const decks = []
            for (let i = 1; i <= count; ++i)
                decks.push({ id: "d" + i, name: "Page " + i, icon: "layers", tiles: [tile("t" + i, 0)],
                             createdAt: 1, updatedAt: 1, gridSize: 2, theme: "default" })
            return decks
        }
        function makeShell(count) {
            designer.setPreference("has_seen_mac_showcase", true)
            designer.setOnboarded(true)
            designer.setPairedPhone("Pixel")
            designer.setDecks(manyDecks(count))
            const shell = createTemporaryObject(shellComponent, scene)
            verify(shell)
            tryCompare(shell, "face", "main")
            waitForRendering(shell)
            return shell
        }
        // Whether the item lies wholly inside the list's visible part.
        function inSight(list, item) {
            const top = item.mapToItem(list, 0, 0).y
            return top >= -0.5 && top + item.height <= list.height + 0.5
        }
        function entryOf(list, deckId) {
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.deckId === deckId)
                    return item
            }
            return null
        }

        function test_newPageStaysInSightAndTheNewPageIsShown() {
            const shell = makeShell(16)
            const list = shell.sidebar.pageList
            verify(list.contentHeight > list.height, "the pages overflow the list")
            const button = findChild(shell.sidebar, "newPageButton")
            const top = button.mapToItem(shell.sidebar, 0, 0).y
            verify(button.visible && top > 0 && top + button.height <= shell.sidebar.height, "New Page at " + top)

            mouseClick(button)
            compare(designer.decks().length, 17)
            const added = designer.activeDeckId()
            compare(added, designer.decks()[16].id)
            tryVerify(() => { const entry = entryOf(list, added); return entry && inSight(list, entry) })
            // Still in sight with one more page.
            verify(button.mapToItem(shell.sidebar, 0, 0).y + button.height <= shell.sidebar.height)
        }

        function test_listFollowsTheActivePage() {
            const shell = makeShell(16)
            const list = shell.sidebar.pageList
            compare(list.contentY, list.originY)
            pages.selectPage("d15")
            tryVerify(() => { const entry = entryOf(list, "d15"); return entry && entry.isActive && inSight(list, entry) })
            pages.selectPage("d2")
            tryVerify(() => { const entry = entryOf(list, "d2"); return entry && entry.isActive && inSight(list, entry) })
        }

        function test_tabStopsOnlyAtPagesInSightAndArrowsWalkOn() {
            const shell = makeShell(16)
            const list = shell.sidebar.pageList
            const first = entryOf(list, "d1")
            mouseClick(first)
            verify(first.activeFocus)
            const reached = []
            for (let i = 0; i < 20; ++i) {
                keyClick(Qt.Key_Tab)
                const item = scene.Window.activeFocusItem
                if (!item || !String(item.objectName).startsWith("page_"))
                    break
                verify(inSight(list, item), item.objectName + " is out of sight")
                reached.push(item.objectName)
            }
            verify(reached.length > 0 && reached.length < 15, "Tab reached " + reached)
            compare(scene.Window.activeFocusItem.objectName, "newPageButton")

            // Down from the last page in sight scrolls on to the next one.
            const last = entryOf(list, reached[reached.length - 1].slice(5))
            last.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            const next = scene.Window.activeFocusItem
            compare(next.index, last.index + 1)
            tryVerify(() => inSight(list, next))
            keyClick(Qt.Key_Up)
            compare(scene.Window.activeFocusItem, last)
        }

        // At the smallest window the inspector floats over the working column: the mock-up keeps its
        // size and the theme and grid lists stay whole and in sight; with room to spare it has a
        // column of its own.
        function test_inspectorFloatsWhenNarrow_data() {
            return [{ tag: "minimum window", width: 900, height: 720, floats: true },
                    { tag: "wide window", width: 1280, height: 800, floats: false }]
        }
        function test_inspectorFloatsWhenNarrow(data) {
            designer.setPreference("has_seen_mac_showcase", true)
            designer.setOnboarded(true)
            designer.setPairedPhone("Pixel")
            designer.setDecks(manyDecks(2))
            const shell = createTemporaryObject(sizedShellComponent, scene, { width: data.width, height: data.height })
            tryCompare(shell, "face", "main")
            waitForRendering(shell)
            const area = shell.designArea
            const mockupWidth = area.mockup.width
            mouseClick(findChild(area.mockup, "mockupTile_t1"))
            const panel = findChild(area, "inspectorPanel")
            verify(panel.visible)
            compare(panel.floating, data.floats)
            waitForRendering(shell)
            if (data.floats)
                compare(area.mockup.width, mockupWidth)
            else
                verify(area.mockup.width >= 360, "mock-up " + area.mockup.width)
            for (const name of ["themeBox", "gridBox"]) {
                const box = findChild(area, name)
                verify(box.width >= box.implicitWidth - 0.5, name + " is cut: " + box.width + " < " + box.implicitWidth)
                const corner = box.mapToItem(area, box.width, box.height)
                verify(corner.x <= area.width + 0.5, name + " leaves the area")
                const overPanel = corner.y > panel.y && corner.x > panel.x
                verify(!overPanel, name + " lies under the inspector")
            }
            // The inspector is whole inside the window.
            const panelCorner = panel.mapToItem(shell, panel.width, panel.height)
            verify(panelCorner.x <= shell.width + 0.5 && panelCorner.y <= shell.height + 0.5)
            // Its close button still closes it.
            mouseClick(findChild(panel, "closeInspector"))
            compare(area.selectedTileId, "")
        }

        function test_pageSwitchClosesTheInspector() {
            const shell = makeShell(3)
            const area = shell.designArea
            const view = findChild(area.mockup, "mockupTile_t1")
            verify(view)
            mouseClick(view)
            compare(area.selectedTileId, "t1")
            const panel = findChild(area, "inspectorPanel")
            verify(panel.visible)
            verify(!area.catalog.searchField.visible)

            mouseClick(entryOf(shell.sidebar.pageList, "d2"))
            compare(designer.activeDeckId(), "d2")
            compare(area.selectedTileId, "")
            verify(!panel.visible)
            verify(area.catalog.searchField.visible)
            // The other page's tile opens as usual.
            const other = findChild(area.mockup, "mockupTile_t2")
            mouseClick(other)
            compare(area.selectedTileId, "t2")
            verify(findChild(area, "tileInspector").visible)
        }
    }
}
