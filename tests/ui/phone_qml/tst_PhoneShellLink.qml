import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// The phone's root screen while its link comes and goes, with real touch and key input, against a
// scripted computer on loopback that the test takes away and brings back.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: fixtureMaker
        PhonePairingFixture {}
    }
    Component {
        id: shellMaker
        PhoneShell {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "PhoneShellLink"
        when: windowShown

        property var fixture: null
        property var shell: null

        function init() {
            fixture = createTemporaryObject(fixtureMaker, root)
        }

        // The screens go before the store they show.
        function cleanup() {
            if (shell)
                shell.destroy()
            shell = null
            wait(0)
            fixture = null
        }

        function startShell() {
            shell = createTemporaryObject(shellMaker, root, { store: fixture.store, device: fixture.device })
            shell.forceActiveFocus()
            return shell
        }

        function startPaired() {
            verify(fixture.pair())
            startShell()
            tryCompare(shell, "view", "home")
            tryVerify(() => findChild(shell, "home") !== null)
        }

        function find(name) {
            const item = findChild(shell, name)
            verify(item !== null, "no " + name)
            return item
        }

        function tap(item) {
            verify(item.visible, item.objectName + " is hidden")
            const sequence = touchEvent(item)
            sequence.press(0, item, item.width / 2, item.height / 2).commit()
            sequence.release(0, item, item.width / 2, item.height / 2).commit()
        }

        function toastText() {
            return find("toastText").text
        }

        // After "Disconnect" the phone still holds its pairing: the welcome page offers the way back
        // first, and one tap brings the home screen back without a code.
        function test_disconnectThenReconnectWithOneTap() {
            startPaired()
            tap(find("menuDot"))
            const menu = find("home").menuSheet
            tryCompare(menu, "opened", true)
            const linkButton = findChild(menu.contentItem, "linkButton")
            verify(linkButton !== null)
            wait(400)  // the sheet has slid in
            tap(linkButton)
            tryCompare(fixture.store, "connectionState", "notPaired")
            tryVerify(() => findChild(shell, "phoneWelcome") !== null)

            const reconnect = find("reconnectButton")
            tryCompare(reconnect, "visible", true)
            compare(reconnect.contentItem.text, "Reconnect to Desk")
            compare(find("pairButton").contentItem.text, "Pair with another")
            tap(reconnect)
            tryCompare(fixture.store, "connectionState", "connected", 5000)
            tryCompare(shell, "view", "home")
            compare(fixture.pairRequests, 1)  // no new pairing: the old one resumed
        }

        // While the computer is away the banner says so; a tile tapped meanwhile says at once that it
        // waits, and runs once the computer is back.
        function test_awayComputerBannerAndQueuedTile() {
            startPaired()
            fixture.answerRuns = true
            verify(!find("reconnectBanner").visible)
            fixture.computerAway()
            tryCompare(find("reconnectBanner"), "visible", true)
            compare(find("reconnectText").text, "Reconnecting to Desk\u2026")
            // The banner takes its own room: the tiles are below it.
            const banner = find("reconnectBanner")
            const tile = find("tile_t1")
            verify(tile.mapToItem(shell, 0, 0).y >= banner.y + banner.height)

            tap(tile)
            tryVerify(() => shell.session.tileStates["t1"] === "queued")
            compare(toastText(), "Will run when Desk is back")
            compare(fixture.runRequests, 0)

            fixture.computerBack()
            tryCompare(fixture.store, "connectionState", "connected", 5000)
            tryCompare(fixture, "runRequests", 1, 5000)
            tryCompare(find("reconnectBanner"), "visible", false)
            tryCompare(find("toastText"), "text", "Ran Lamp", 5000)
        }

        // "Retry now" tries at once, also while the phone waits out a pause between attempts.
        function test_retryNowTriesAtOnce() {
            startPaired()
            fixture.computerAway()
            tryCompare(find("reconnectBanner"), "visible", true)
            fixture.computerBack()
            tap(find("retryNowButton"))
            tryCompare(fixture.store, "connectionState", "connected", 5000)
            tryCompare(find("reconnectBanner"), "visible", false)
        }

        // However the screen viewer is left, the computer is told to stop sharing: nobody watches.
        function test_leavingTheViewerStopsTheShare_data() {
            return [
                { tag: "its own back", how: "button" },
                { tag: "Escape", how: Qt.Key_Escape },
                { tag: "system Back", how: Qt.Key_Back },
            ]
        }
        function test_leavingTheViewerStopsTheShare(data) {
            startPaired()
            tap(find("menuDot"))
            const menu = find("home").menuSheet
            tryCompare(menu, "opened", true)
            wait(400)  // the sheet has slid in
            tap(findChild(menu.contentItem, "screenRow"))
            tryCompare(shell, "view", "screenShare")
            tryCompare(fixture, "shareRequests", 1)
            const viewer = find("screenShareView")
            waitForRendering(viewer)
            if (data.how === "button")
                mouseClick(findChild(viewer, "backPill"))
            else
                keyClick(data.how)
            tryCompare(shell, "view", "home")
            tryCompare(fixture, "shareStops", 1)
            wait(100)
            compare(fixture.shareStops, 1)  // once
        }

        // A first start given a pairing link pairs at once instead of showing the introduction.
        function test_firstStartWithALinkPairsRightAway() {
            fixture.handLink("corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort + "&code="
                             + fixture.computerCode)
            startShell()
            tryCompare(fixture.store, "connectionState", "connected", 5000)
            compare(fixture.lastPairCode, fixture.computerCode)
            tryVerify(() => ["connected", "home"].indexOf(shell.view) >= 0)
            verify(shell.session.hasSeenOnboarding)
        }

        function test_firstStartWithoutALinkShowsTheIntroduction() {
            startShell()
            tryVerify(() => find("screen").source.toString().endsWith("OnboardingSliderScreen.qml"))
            compare(fixture.pairRequests, 0)
        }
    }
}
