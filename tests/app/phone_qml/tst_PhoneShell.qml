import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 390
    height: 844

    Component {
        id: fixtureComponent
        PhoneShellFixture {}
    }
    Component {
        id: shellComponent
        PhoneShell {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "PhoneShell"
        when: windowShown

        property var fixture: null
        property var shell: null

        function init() {
            fixture = createTemporaryObject(fixtureComponent, scene)
        }

        // The screens go before the store they show.
        function cleanup() {
            if (shell)
                shell.destroy()
            shell = null
            wait(0)
            fixture = null
        }

        function startShell(withCompanion) {
            verify(withCompanion ? fixture.pairWithCompanion() : fixture.pairWithFakeComputer())
            shell = createTemporaryObject(shellComponent, scene, { store: fixture.store, device: fixture.device })
            shell.forceActiveFocus()
            tryCompare(shell, "view", "home")
            tryVerify(() => findChild(shell, "home") !== null)
            return findChild(shell, "home")
        }

        function tileView(id) {
            const found = findChild(shell, "tile_" + id)
            verify(found !== null, "tile " + id + " is shown")
            return found
        }

        function tap(item) {
            const sequence = touchEvent(item)
            sequence.press(0, item, item.width / 2, item.height / 2).commit()
            sequence.release(0, item, item.width / 2, item.height / 2).commit()
        }

        function toastText() {
            return findChild(shell, "toastText").text
        }

        function runs() {
            return fixture.received("run")
        }

        // A tap runs the tile once: "running" while the computer works, then the result for a while
        // with its toast, then back to normal. A second tap meanwhile starts nothing.
        function test_tapRunsTileWithResultAndToast_data() {
            return [
                { tag: "success", status: "success", message: "Opened example.org", glyph: "successGlyph",
                  toast: "Opened example.org", color: "#14694f" },
                { tag: "failed", status: "failed", message: "Execution error: no browser", glyph: "failedGlyph",
                  toast: "Execution error: no browser", color: "#b4231b" }
            ]
        }
        function test_tapRunsTileWithResultAndToast(data) {
            startShell(false)
            const tile = tileView("t1")
            tap(tile)
            tryCompare(tile, "runState", "running")
            tryVerify(() => runs().length === 1)
            compare(runs()[0].tile.id, "t1")
            tap(tile)
            wait(50)
            compare(runs().length, 1, "a running tile is not started twice")

            verify(fixture.answerRun(data.status, data.message))
            tryCompare(tile, "runState", data.status)
            verify(findChild(tile, data.glyph) !== null)
            const toast = findChild(shell, "toast")
            tryCompare(toast, "shown", true)
            compare(toastText(), data.toast)
            compare(String(toast.color), data.color)
            tryCompare(tile, "runState", "default", 4000)
        }

        function confirmDialog() {
            return findChild(shell, "confirmDialog")
        }

        // A tile marked for confirmation asks first, shows a shell tile's command, and runs only on
        // "Run it".
        function test_confirmationRunsOnlyOnRunIt_data() {
            return [
                { tag: "cancel", answer: "cancelButton", runs: 0 },
                { tag: "escape", answer: "escape", runs: 0 },
                { tag: "tap outside", answer: "outside", runs: 0 },
                { tag: "run it", answer: "runButton", runs: 1 }
            ]
        }
        function test_confirmationRunsOnlyOnRunIt(data) {
            startShell(false)
            tap(tileView("t2"))
            const dialog = confirmDialog()
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Confirm action")
            compare(findChild(dialog.contentItem, "commandText").text, "del /q C:\\tmp\\*")
            verify(findChild(dialog.contentItem, "commandBox").visible)
            verify(findChild(dialog.contentItem, "confirmText").text.indexOf("Clean up") >= 0)

            if (data.answer === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.answer === "outside")
                mouseClick(scene, 10, 10)
            else
                mouseClick(findChild(dialog.footer, data.answer))
            tryCompare(dialog, "visible", false)
            wait(100)
            compare(runs().length, data.runs)
            if (data.runs === 1)
                compare(runs()[0].tile.id, "t2")
        }

        // A run the computer cannot receive (the link went while the question was open) says so.
        function test_offlineRunSaysUnreachable() {
            startShell(false)
            tap(tileView("t2"))
            const dialog = confirmDialog()
            tryCompare(dialog, "opened", true)
            fixture.dropLink()
            tryCompare(fixture.store, "connectionState", "offline")
            mouseClick(findChild(dialog.footer, "runButton"))
            tryCompare(findChild(shell, "toast"), "shown", true)
            compare(toastText(), "Offline \u2014 unreachable")
            compare(String(findChild(shell, "toast").color), "#8a5a00")
            compare(runs().length, 0)
        }

        // Every successful run counts; the 5th, 20th and 50th ask for a store review.
        function test_reviewAskedAtMilestones_data() {
            return [
                { tag: "5th", before: 4, requests: 1 },
                { tag: "6th", before: 5, requests: 0 },
                { tag: "20th", before: 19, requests: 1 },
                { tag: "50th", before: 49, requests: 1 },
                { tag: "51st", before: 50, requests: 0 }
            ]
        }
        function test_reviewAskedAtMilestones(data) {
            startShell(false)
            fixture.setRunCount(data.before)
            const tile = tileView("t1")
            tap(tile)
            tryVerify(() => runs().length === 1)
            fixture.answerRun("success", "Done")
            tryCompare(findChild(shell, "toast"), "shown", true)  // the shell has seen the result
            compare(fixture.reviewRequests, data.requests)
        }

        function test_failedRunIsNotCounted() {
            startShell(false)
            fixture.setRunCount(4)
            const tile = tileView("t1")
            tap(tile)
            tryVerify(() => runs().length === 1)
            fixture.answerRun("failed", "No")
            tryCompare(findChild(shell, "toast"), "shown", true)
            compare(fixture.reviewRequests, 0)
        }

        // Swiping to the next page makes its deck the active one; a deck switched by the computer
        // brings its page into view.
        function test_pagerAndActiveDeck() {
            const home = startShell(false)
            const pager = findChild(home, "pager")
            compare(pager.count, 2)
            compare(fixture.store.connectionState, "connected")
            compare(shell.session.activeDeckId, "deckA")

            const swipe = touchEvent(pager)
            swipe.press(0, pager, 300, 400).commit()
            for (let x = 280; x >= 40; x -= 40)
                swipe.move(0, pager, x, 400).commit()
            swipe.release(0, pager, 40, 400).commit()
            tryCompare(shell.session, "activeDeckId", "deckB")
            tryCompare(pager, "currentIndex", 1)
            verify(findChild(shell, "tile_t3") !== null)

            fixture.sendToPhone({ type: "forceDeck", deckId: "deckA" })
            tryCompare(shell.session, "activeDeckId", "deckA")
            tryCompare(pager, "currentIndex", 0)
        }

        // Gestures over the whole screen send shortcuts; a one-finger drag in the middle sends none.
        function test_gesturesSendShortcuts_data() {
            return [
                { tag: "three fingers up", points: [[100, 600], [200, 600], [300, 600]], dx: [0, 0, 0], dy: -60, shortcut: "mission_control" },
                { tag: "three fingers down", points: [[100, 300], [200, 300], [300, 300]], dx: [0, 0, 0], dy: 60, shortcut: "show_desktop" },
                { tag: "pinch", points: [[60, 300], [330, 300], [195, 600]], dx: [60, -60, 0], dy: 0, pinchY: -60, shortcut: "lock_screen" },
                { tag: "right edge up", points: [[370, 500]], dx: [0], dy: -40, shortcut: "volume_up" },
                { tag: "left edge down", points: [[20, 500]], dx: [0], dy: 40, shortcut: "brightness_down" },
                { tag: "middle drag", points: [[195, 500]], dx: [0], dy: 80, shortcut: "" }
            ]
        }
        function test_gesturesSendShortcuts(data) {
            const home = startShell(false)
            const sequence = touchEvent(home)
            for (let i = 0; i < data.points.length; ++i)
                sequence.press(i, home, data.points[i][0], data.points[i][1])
            sequence.commit()
            for (let step = 1; step <= 4; ++step) {
                for (let i = 0; i < data.points.length; ++i) {
                    const y = data.points[i][1] + (data.pinchY !== undefined && i === 2 ? data.pinchY : data.dy) * step / 4
                    sequence.move(i, home, data.points[i][0] + data.dx[i] * step / 4, y)
                }
                sequence.commit()
            }
            for (let i = 0; i < data.points.length; ++i)
                sequence.release(i, home, data.points[i][0] + data.dx[i], data.points[i][1])
            sequence.commit()
            wait(100)
            const sent = fixture.received("remoteShortcut").map(m => m.shortcut)
            if (data.shortcut === "") {
                compare(sent.length, 0)
            } else {
                verify(sent.length >= 1, "a shortcut was sent")
                compare(sent[0], data.shortcut)
                if (data.points.length === 3)
                    compare(sent.length, 1, "one shortcut per three-finger gesture")
            }
            const rows = fixture.received("run")
            compare(rows.length, 0, "no gesture ran a tile")
        }

        // The trackpad from the home screen's pill: moves, a click and typing reach the computer over
        // the link; its back button returns home.
        function test_trackpadReachesComputer() {
            const home = startShell(false)
            tap(findChild(home, "trackpadPill"))
            tryVerify(() => findChild(home, "trackpad") !== null)
            const trackpad = findChild(home, "trackpad")
            waitForRendering(trackpad)
            const area = findChild(trackpad, "touchArea")
            const sequence = touchEvent(area)
            sequence.press(0, area, 100, 300).commit()
            for (let step = 1; step <= 10; ++step) {
                sequence.move(0, area, 100 + 5 * step, 300).commit()
                wait(2)
            }
            sequence.release(0, area, 150, 300).commit()
            mouseClick(findChild(trackpad, "leftButton"))
            mouseClick(findChild(trackpad, "keyboardButton"))
            keyClick(Qt.Key_K)
            keyClick(Qt.Key_Return)
            tryVerify(() => fixture.received("remoteShortcut").length === 1)
            compare(fixture.received("remoteShortcut")[0].shortcut, "returnKey")
            compare(fixture.received("remoteClickExt"), [{"type": "remoteClickExt", "button": "left"}])
            compare(fixture.received("remoteText"), [{"type": "remoteText", "text": "k"}])
            fuzzyCompare(fixture.received("remoteMoveRelative").reduce((sum, m) => sum + m.dx, 0), 2.8 * 50, 1e-6)

            mouseClick(findChild(trackpad, "backButton"))
            tryVerify(() => findChild(home, "trackpad") === null)
        }

        function openMenu(home) {
            tap(findChild(home, "menuDot"))
            const sheet = findChild(home, "menuSheet")
            tryCompare(sheet, "opened", true)
            return sheet
        }

        // The sheet slides in every time, and while the link is coming back its button stops that.
        function test_menuOpensAgainAndStopsReconnecting() {
            const home = startShell(false)
            let sheet = openMenu(home)
            sheet.close()
            tryCompare(sheet, "visible", false)
            fixture.showConnectionState("reconnecting")
            sheet = openMenu(home)
            tryCompare(sheet, "y", sheet.parent.height - sheet.height)
            compare(findChild(sheet.contentItem, "statusText").text, "Reconnecting\u2026")
            const button = findChild(sheet.contentItem, "linkButton")
            tap(button)
            tryCompare(fixture.store, "connectionState", "notPaired")
        }

        // Menu → Edit Deck → + Add Tile → pick "Open URL" → type the address → Save: the tile is in
        // the phone's deck and in the companion's stored document.
        function test_addTileReachesCompanion() {
            const home = startShell(true)
            const deckId = shell.session.activeDeckId
            const before = fixture.phoneDecks().find(d => d.id === deckId).tiles.length
            const sheet = openMenu(home)
            mouseClick(findChild(sheet.contentItem, "editDeckRow"))
            tryCompare(shell, "view", "editDeck")
            const editDeck = findChild(shell, "editDeck")
            mouseClick(findChild(editDeck, "addTileButton"))
            tryCompare(shell, "view", "pickAction")
            const pick = findChild(shell, "pickAction")
            const entries = PhoneCatalog.entries
            const openUrl = entries.findIndex(e => e.type === "openUrl")
            const list = findChild(pick, "actionList")
            let row = findChild(pick, "action_" + openUrl)
            list.contentY = Math.min(row.mapToItem(list.contentItem, 0, 0).y, list.contentHeight - list.height)
            wait(50)
            mouseClick(row)
            tryCompare(shell, "view", "editTile")
            compare(shell.draft.label, "Open URL")
            compare(shell.draft.actionType, "openUrl")

            const editor = findChild(shell, "editTile")
            const urlField = findChild(findChild(editor, "field_url"), "input")
            urlField.forceActiveFocus()
            urlField.selectAll()
            keySequence("ctrl+a")
            keyClick(Qt.Key_Delete)
            for (const c of "https://corvanta.test")
                keyClick(c)
            compare(shell.draft.actionConfig.url, "https://corvanta.test")
            mouseClick(findChild(editor, "saveButton"))
            tryCompare(shell, "view", "editDeck")
            compare(toastText(), "Tile added")

            const companionTiles = () => {
                const deck = fixture.companionDecks().find(d => d.id === deckId)
                return deck ? deck.tiles : []
            }
            tryVerify(() => companionTiles().length === before + 1, 5000, JSON.stringify(companionTiles().map(t => t.label)) + " vs " + before + " phone " + JSON.stringify(fixture.phoneDecks().find(d => d.id === deckId).tiles.map(t => t.label)))
            const added = companionTiles().find(t => t.id === shell.draft.id)
            compare(added.label, "Open URL")
            compare(added.actionType, "openUrl")
            compare(added.actionConfig.url, "https://corvanta.test")
            verify(fixture.phoneDecks().find(d => d.id === deckId).tiles.some(t => t.id === shell.draft.id))
        }

        // Editing a tile and backing out stores nothing, here or on the computer.
        function test_editAndCancelChangesNothing() {
            const home = startShell(false)
            const before = JSON.stringify(fixture.phoneDecks())
            const sheet = openMenu(home)
            mouseClick(findChild(sheet.contentItem, "editDeckRow"))
            tryCompare(shell, "view", "editDeck")
            const editDeck = findChild(shell, "editDeck")
            const tile = findChild(editDeck, "edit_t1")
            verify(tile !== null)
            tap(tile)
            tryCompare(shell, "view", "editTile")
            const editor = findChild(shell, "editTile")
            const label = findChild(editor, "labelField")
            label.forceActiveFocus()
            keyClick("X")
            compare(shell.draft.label, "DocsX")
            mouseClick(findChild(editor, "backButton"))
            tryCompare(shell, "view", "editDeck")
            wait(100)
            compare(JSON.stringify(fixture.phoneDecks()), before)
            compare(fixture.received("updateTile").length, 0)
            // Escape goes one view back.
            keyClick(Qt.Key_Escape)
            tryCompare(shell, "view", "home")
        }

        // Losing the link on the home screen shows the pairing face, not an empty screen.
        function test_lostLinkShowsPairing() {
            startShell(false)
            fixture.dropLink()
            tryCompare(shell, "view", "pair")
            verify(findChild(shell, "phoneWelcome") !== null)
        }

        function disconnectFromMenu(home) {
            tap(findChild(openMenu(home).contentItem, "linkButton"))
            tryCompare(fixture.store, "connectionState", "notPaired")
            tryVerify(() => findChild(shell, "phoneWelcome") !== null)
            return findChild(shell, "phoneWelcome")
        }

        // A link handed to the paired phone asks first, over the screen in use. "Cancel" drops it, so
        // a later "Disconnect" pairs with nothing; "Pair" leaves the paired computer for the link's.
        function test_linkThatReplacesTheComputerAsksFirst() {
            const home = startShell(false)
            const port = fixture.startSecondComputer()
            const link = "corvanta://pair?host=127.0.0.1&port=" + port + "&code=975310"
            const dialog = findChild(shell, "replacePairingDialog")

            fixture.receiveLink(link)
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "questionText").text,
                    "Pair with PC/Mac at 127.0.0.1? This replaces Desk.")
            mouseClick(findChild(dialog.footer, "keepButton"))
            tryCompare(dialog, "visible", false)
            verify(!fixture.hasWaitingLink())
            compare(fixture.store.connectionState, "connected")
            compare(disconnectFromMenu(home).codeEntry, false)

            fixture.receiveLink(link)
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.footer, "pairButton"))
            tryCompare(fixture.store, "macName", "Studio", 10000)
            compare(fixture.store.connectionState, "connected")
        }

        // A link is used within its minute or never: one that waited longer does not pair after
        // "Disconnect".
        function test_linkPastItsMinuteIsNotUsed() {
            const home = startShell(false)
            const port = fixture.startSecondComputer()
            fixture.receiveLink("corvanta://pair?host=127.0.0.1&port=" + port + "&code=975310", 0)
            tryVerify(() => !fixture.hasWaitingLink())
            verify(!findChild(shell, "replacePairingDialog").visible)
            compare(disconnectFromMenu(home).codeEntry, false)
        }

        // The menu makes this program the opener of pairing links when the user asks for it.
        function test_menuChoosesCorvantaForPairingLinks() {
            const home = startShell(false)
            const row = findChild(openMenu(home).contentItem, "linkOpenerRow")
            verify(row.visible)
            compare(row.title, "Open pairing links with Corvanta")
            tap(row)
            tryCompare(fixture, "linkOpenerChoices", 1)
            tryCompare(findChild(shell, "toastText"), "text", "Pairing links now open Corvanta")
        }
    }
}
