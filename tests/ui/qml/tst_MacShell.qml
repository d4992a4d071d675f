import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 1280
    height: 800

    StoreFixture { id: fixture }
    DesignerFixture { id: designer; store: fixture.store }

    Component {
        id: shellComponent
        MacShell {
            anchors.fill: parent
            store: fixture.store
        }
    }

    Component {
        id: deviceListComponent
        DeviceListModel { store: fixture.store }
    }

    TestCase {
        id: test
        name: "MacShell"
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
        function deckById(id) {
            return designer.decks().find(d => d.id === id)
        }

        // A paired, onboarded companion with the given decks, tour already seen.
        function makeShell(decks) {
            designer.setPreference("has_seen_mac_showcase", true)
            designer.setOnboarded(true)
            designer.setPairedPhone("Pixel")
            designer.setDecks(decks)
            const shell = createTemporaryObject(shellComponent, scene)
            verify(shell)
            tryCompare(shell, "face", "main")
            waitForRendering(shell)
            return shell
        }

        function pageEntry(shell, index) {
            const list = shell.sidebar.pageList
            list.positionViewAtIndex(index, ListView.Contain)
            const entry = list.itemAtIndex(index)
            verify(entry)
            return entry
        }

        function openMenu(shell, index) {
            const entry = pageEntry(shell, index)
            mouseClick(entry, 40, entry.height / 2, Qt.RightButton)
            const menu = shell.sidebar.pageMenu
            tryCompare(menu, "opened", true)
            return menu
        }

        function menuItem(menu, name) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item.objectName === name)
                    return item
            }
            return null
        }

        function cleanup() {
            designer.setConnectionState("notPaired")
        }

        function test_facesFollowTheStore() {
            designer.setPreference("has_seen_mac_showcase", true)
            designer.setOnboarded(false)
            designer.setPairedPhone("")
            const shell = createTemporaryObject(shellComponent, scene)
            compare(shell.face, "slides")
            verify(findChild(shell, "slidesFace"))
            designer.setOnboarded(true)
            compare(shell.face, "welcome")
            designer.setPairedPhone("Pixel")
            compare(shell.face, "main")
            verify(findChild(shell, "mainFace"))
            // Every paired phone gone: back to the welcome face.
            designer.setPairedPhone("")
            compare(shell.face, "welcome")
        }

        function test_tourRunsOncePerInstallation() {
            designer.setPreference("has_seen_mac_showcase", false)
            designer.setOnboarded(true)
            designer.setPairedPhone("Pixel")
            designer.setDecks([deck("d1", "One")])
            const first = createTemporaryObject(shellComponent, scene)
            const tour = findChild(first, "macTour")
            tryCompare(tour, "running", true)
            verify(designer.preference("has_seen_mac_showcase"))
            compare(findChild(tour, "tourText").text, "Manage your connected phones and pairing status here.")
            mouseClick(findChild(tour, "tourNext"))
            compare(findChild(tour, "tourText").text, "Create, edit, and switch between your custom decks here.")
            mouseClick(findChild(tour, "tourNext"))
            compare(findChild(tour, "tourNext").text, "Done")
            mouseClick(findChild(tour, "tourNext"))
            compare(tour.running, false)
            first.destroy()

            // The flag is kept apart from the document: a reset document does not bring the tour back.
            designer.setDecks([deck("d2", "Two")])
            const second = createTemporaryObject(shellComponent, scene)
            tryCompare(second, "tourHandled", true)
            compare(findChild(second, "macTour").running, false)
        }

        function test_contextMenuOffersDeleteOnlyWithSeveralPages_data() {
            return [
                { tag: "one page", decks: [deck("d1", "One")], canDelete: false },
                { tag: "two pages", decks: [deck("d1", "One"), deck("d2", "Two")], canDelete: true },
            ]
        }
        function test_contextMenuOffersDeleteOnlyWithSeveralPages(data) {
            const shell = makeShell(data.decks)
            const menu = openMenu(shell, 0)
            compare(menuItem(menu, "menuRename").visible, true)
            compare(menuItem(menu, "menuTargetApp").visible, true)
            compare(menuItem(menu, "menuDelete").visible, data.canDelete)
            if (data.canDelete) {
                mouseClick(menuItem(menu, "menuDelete"))
                compare(designer.decks().map(d => d.name), ["Two"])
                compare(designer.activeDeckId(), "d2")
                tryCompare(pageEntry(shell, 0), "isActive", true)
            }
            menu.close()
        }

        // A secondary click on the phone card offers to forget the phone it shows; it is forgotten
        // only once the user agrees in the question that names it.
        function test_forgetThePhoneFromTheCard() {
            const shell = makeShell([deck("d1", "One")])
            const devices = createTemporaryObject(deviceListComponent, scene)
            compare(devices.count, 1)
            const card = shell.sidebar.devicesCard
            const menu = shell.sidebar.deviceMenu
            const ask = shell.sidebar.forgetDialog
            mouseClick(card, card.width / 2, card.height / 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            compare(shell.sidebar.pairingDialog.opened, false)
            mouseClick(menuItem(menu, "menuForget"))
            tryCompare(ask, "opened", true)
            compare(ask.header.text, "Forget \u201CPixel\u201D?")
            compare(devices.count, 1)
            mouseClick(findChild(ask.footer, "forgetCancel"))
            tryCompare(ask, "visible", false)
            compare(devices.count, 1)

            mouseClick(card, card.width / 2, card.height / 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            mouseClick(menuItem(menu, "menuForget"))
            tryCompare(ask, "opened", true)
            mouseClick(findChild(ask.footer, "forgetConfirm"))
            compare(devices.count, 0)
            tryCompare(shell, "face", "welcome")
        }

        // Every control of the sidebar that Tab reaches shows the one focus ring.
        function test_sidebarFocusRings() {
            const shell = makeShell([deck("d1", "One"), deck("d2", "Two")])
            const sidebar = shell.sidebar
            const seen = []
            for (let i = 0; i < 16; ++i) {
                // Tab from the top of the sidebar, and once more from its entries at the bottom.
                if (i === 0) sidebar.devicesCard.forceActiveFocus(Qt.TabFocusReason)
                if (i === 8) findChild(sidebar, "changelogEntry").forceActiveFocus(Qt.TabFocusReason)
                const item = scene.Window.activeFocusItem
                verify(item)
                let inSidebar = false
                for (let p = item; p; p = p.parent)
                    if (p === sidebar) inSidebar = true
                if (!inSidebar || seen.indexOf(item) >= 0) {
                    if (i < 8) { i = 7; continue }
                    break
                }
                seen.push(item)
                const ring = findChild(item, "focusRing")
                verify(ring, (item.objectName || String(item)) + " has a focus ring")
                verify(ring.visible, (item.objectName || String(item)) + " shows its focus ring")
                keyClick(Qt.Key_Tab)
            }
            const names = seen.map(item => item.objectName)
            for (const name of ["devicesCard", "page_d1", "page_d2", "newPageButton", "changelogEntry", "aboutEntry",
                                "helpEntry"])
                verify(names.indexOf(name) >= 0, name + " is reached by Tab: " + names)
        }

        // The sidebar's entries are shown whole, and the release notes close from a button of their own
        // and stay inside the window.
        function test_entriesWholeAndChangelogCloses() {
            const shell = makeShell([deck("d1", "One")])
            for (const name of ["changelogEntry", "aboutEntry", "helpEntry"]) {
                const text = findChild(findChild(shell.sidebar, name), "entryText")
                verify(!text.truncated, name + " is cut: " + text.text)
            }
            mouseClick(findChild(shell.sidebar, "changelogEntry"))
            const dialog = shell.sidebar.changelogDialog
            tryCompare(dialog, "opened", true)
            const close = findChild(dialog.contentItem, "changelogClose")
            verify(close && close.visible)
            verify(!findChild(dialog.contentItem, "grabHandle").visible)
            verify(dialog.y >= 0 && dialog.y + dialog.height <= scene.height, "inside the window")
            mouseClick(close)
            tryCompare(dialog, "visible", false)
        }

        function test_renameToEmptyGivesUntitled() {
            const shell = makeShell([deck("d1", "One"), deck("d2", "Two")])
            mouseClick(menuItem(openMenu(shell, 1), "menuRename"))
            const dialog = shell.sidebar.renameDialog
            tryCompare(dialog, "opened", true)
            const field = findChild(dialog.contentItem, "dialogField")
            compare(field.text, "Two")
            verify(field.activeFocus)
            keySequence("Ctrl+A")
            keyClick(Qt.Key_Backspace)
            mouseClick(findChild(dialog.footer, "dialogSave"))
            tryCompare(dialog, "visible", false)
            compare(deckById("d2").name, "Untitled")
        }

        function test_renameWithEnterAndCancel() {
            const shell = makeShell([deck("d1", "One")])
            mouseClick(menuItem(openMenu(shell, 0), "menuRename"))
            const dialog = shell.sidebar.renameDialog
            tryCompare(dialog, "opened", true)
            keySequence("Ctrl+A")
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(deckById("d1").name, "s")

            mouseClick(menuItem(openMenu(shell, 0), "menuRename"))
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_X)
            mouseClick(findChild(dialog.footer, "dialogCancel"))
            tryCompare(dialog, "visible", false)
            compare(deckById("d1").name, "s")
        }

        function test_autoSwitchClearedWhenEmpty() {
            const shell = makeShell([deck("d1", "One", [], { targetApp: "Code" })])
            mouseClick(menuItem(openMenu(shell, 0), "menuTargetApp"))
            const dialog = shell.sidebar.targetAppDialog
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "dialogField").text, "Code")
            keySequence("Ctrl+A")
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            verify(deckById("d1").targetApp == null)  // absent from the stored form
        }

        function test_newPageNamesByCount() {
            const shell = makeShell([deck("d1", "One"), deck("d2", "Page 4"), deck("d3", "Three")])
            const list = shell.sidebar.pageList
            const button = findChild(shell.sidebar, "newPageButton")
            verify(button)
            mouseClick(button)
            const decks = designer.decks()
            compare(decks.map(d => d.name), ["One", "Page 4", "Three", "Page 4"])
            compare(designer.activeDeckId(), decks[3].id)
            tryCompare(pageEntry(shell, 3), "isActive", true)
            compare(findChild(shell.designArea, "deckTitle").text, "Page 4")
        }

        function test_subtitleCountsEveryTile() {
            const tiles = []
            for (let i = 0; i < 9; ++i)
                tiles.push(tile("t" + i, i))
            const shell = makeShell([deck("d1", "Nine", tiles), deck("d2", "Empty")])
            compare(findChild(pageEntry(shell, 0), "pageSubtitle").text, "Page 1 · 9/8")
            compare(findChild(pageEntry(shell, 1), "pageSubtitle").text, "Page 2 · 0/8")
            compare(pageEntry(shell, 0).miniature.length, 8)
        }

        function test_clickSelectsPage() {
            const shell = makeShell([deck("d1", "One"), deck("d2", "Two")])
            mouseClick(pageEntry(shell, 1))
            compare(designer.activeDeckId(), "d2")
            compare(findChild(shell.designArea, "deckTitle").text, "Two")
        }
    }
}
