import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// Pictures of the phone screens for people to look at, not a test: run by hand with
//   xvfb-run -a env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=rhi PHONE_SHOTS=<folder> \
//     build/tests/app/tst_phone_shell -input tests/app/phone_shots
Item {
    id: scene
    width: 390
    height: 844

    Component { id: fixtureComponent; PhoneShellFixture {} }
    Component { id: shellComponent; PhoneShell { anchors.fill: parent } }
    Component { id: connectedComponent; Item { anchors.fill: parent; Rectangle { anchors.fill: parent; color: "black" } MeshBackground { anchors.fill: parent } Connected { anchors.fill: parent; macName: "DESK-PC" } } }

    TestCase {
        name: "PhoneShots"
        when: windowShown

        property var fixture: null
        property var shell: null
        readonly property string folder: Qt.application.arguments.length >= 0 ? fixtureComponent.createObject(null).shotsFolder() : ""

        function shot(name) {
            wait(400)
            const image = grabImage(scene)
            image.save(folder + "/" + name + ".png")
        }

        function tap(item) {
            const sequence = touchEvent(item)
            sequence.press(0, item, item.width / 2, item.height / 2).commit()
            sequence.release(0, item, item.width / 2, item.height / 2).commit()
        }

        function start() {
            fixture = createTemporaryObject(fixtureComponent, scene)
            verify(fixture.pairWithFakeComputer())
            shell = createTemporaryObject(shellComponent, scene, { store: fixture.store, device: fixture.device })
            tryCompare(shell, "view", "home")
            tryVerify(() => findChild(shell, "tile_t1") !== null)
        }

        function test_shots() {
            start()
            shot("home-4-columns-default")
            const tile = findChild(shell, "tile_t1")
            tap(tile)
            tryCompare(tile, "runState", "running")
            shot("tile-running")
            fixture.answerRun("failed", "Execution error: no browser is installed")
            tryCompare(tile, "runState", "failed")
            shot("tile-failed-with-toast")

            tap(findChild(shell, "tile_t2"))
            tryCompare(findChild(shell, "confirmDialog"), "opened", true)
            shot("confirm-shell-tile")
            keyClick(Qt.Key_Escape)
            tryCompare(findChild(shell, "confirmDialog"), "visible", false)

            shell.session.setActiveDeck("deckB")
            tryCompare(findChild(shell, "pager"), "currentIndex", 1)
            wait(2000)
            shot("home-3-columns-neon")

            tap(findChild(shell, "menuDot"))
            tryCompare(findChild(shell, "menuSheet"), "opened", true)
            shot("menu-sheet")
            findChild(shell, "menuSheet").close()
            tryCompare(findChild(shell, "menuSheet"), "visible", false)
            fixture.showConnectionState("reconnecting")
            tap(findChild(shell, "menuDot"))
            tryCompare(findChild(shell, "menuSheet"), "opened", true)
            shot("menu-sheet-reconnecting")
            findChild(shell, "menuSheet").close()
            tryCompare(findChild(shell, "menuSheet"), "visible", false)
            fixture.showConnectionState("connected")
            shell._toast("This phone is no longer paired. Pair again with a new code.", "#B4231B", "link_off")
            shot("toast-resume-refused")

            shell.session.setActiveDeck("deckA")
            shell._go("editDeck")
            shot("edit-deck")

            shell._go("pickAction")
            shot("pick-action")

            const edits = [
                ["openUrl", { id: "e1", label: "Docs", icon: "globe", color: "blue", actionType: "openUrl", actionConfig: { url: "https://example.org" }, requiresConfirmation: false, position: 0 }],
                ["shell", { id: "e2", label: "Clean up", icon: "terminal", color: "ink", actionType: "shell", actionConfig: { command: "del /q C:\\tmp\\*\necho done" }, requiresConfirmation: true, position: 1, sound: "beep.wav" }],
                ["macro", { id: "e3", label: "Stream start", icon: "layers", color: "violet", actionType: "macro", actionConfig: { actions: [{ type: "openApp", config: { appName: "OBS" } }, { type: "delay", config: { ms: 1500 } }] }, requiresConfirmation: false, position: 2 }],
                ["obs", PhoneCatalog.applyDefaults(PhoneCatalog.blankDraft(), PhoneCatalog.entry("obs"))]
            ]
            for (const [name, tileValue] of edits) {
                shell.draft = tileValue
                shell.isNew = false
                shell._go("editTile")
                wait(200)
                shot("edit-tile-" + name)
                const scroll = findChild(shell, "editorScroll")
                scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height)
                shot("edit-tile-" + name + "-lower")
            }
            shell.destroy()
            createTemporaryObject(connectedComponent, scene)
            shot("connected")
        }
    }
}
