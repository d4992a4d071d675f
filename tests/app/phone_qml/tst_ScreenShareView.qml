import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// The screen viewer against the companion's real stream server and capture path on loopback: the
// capture stand-in sends a JPEG, red on its left half and blue on its right.
Item {
    id: scene
    width: 390
    height: 844

    Component {
        id: fixtureComponent
        PhoneShellFixture {}
    }
    Component {
        id: viewerComponent
        ScreenShareView {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "ScreenShareView"
        when: windowShown

        property var fixture: null
        property var viewer: null

        function init() {
            fixture = createTemporaryObject(fixtureComponent, scene)
        }

        function cleanup() {
            if (viewer)
                viewer.destroy()
            viewer = null
            wait(0)
            fixture = null
        }

        // A viewer on a phone paired with the streaming companion, showing frames.
        function openLiveViewer() {
            verify(fixture.pairWithStreamingCompanion())
            viewer = createTemporaryObject(viewerComponent, scene, { store: fixture.store, device: fixture.device })
            verify(fixture.setCompanionSharing(true))  // its announcement starts the stream
            tryVerify(() => viewer.stream.framesShown >= 2, 10000)
            return viewer
        }

        function child(name) {
            const found = findChild(viewer, name)
            verify(found !== null, name + " exists")
            return found
        }

        // Picks an entry of the bar's overflow menu.
        function choose(name) {
            const menu = child("viewerMenu")
            mouseClick(child("moreButton"))
            tryCompare(menu, "opened", true)
            let item = null
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).objectName === name)
                    item = menu.itemAt(i)
            }
            verify(item !== null, name)
            waitForRendering(item)
            mouseClick(item)
            tryCompare(menu, "opened", false)
        }

        // The clicks that reached the companion's input process, as [x, y, button].
        function clicks() {
            return fixture.companionInputLines().filter(line => line.startsWith("click "))
                .map(line => line.split(" ").slice(1).map(Number))
        }

        function clickAndRead(x, y) {
            const before = clicks().length
            mouseClick(child("zoomArea"), x, y)
            tryVerify(() => clicks().length === before + 1, 5000, "a click at " + x + ", " + y + " arrives")
            return clicks()[before]
        }

        function test_framesAreShownAndCounted() {
            openLiveViewer()
            verify(child("zoomArea").visible)
            verify(!child("connectingFace").visible && !child("failedFace").visible)
            tryVerify(() => viewer.stream.fps > 0, 5000)
            compare(child("statusText").text, "Live \u00b7 " + viewer.stream.fps + " fps")
            verify(viewer.stream.framesReceived >= viewer.stream.framesShown)

            // The picture is drawn fitted across the width, its proportions kept.
            const picture = viewer.picture
            compare(picture.width, viewer.width)
            fuzzyCompare(picture.height, viewer.width * 180 / 320, 1)
            const shot = grabImage(viewer)
            const middle = picture.mapToItem(viewer, 0, picture.height / 2)
            const left = shot.pixel(middle.x + picture.width / 4, middle.y)
            const right = shot.pixel(middle.x + picture.width * 3 / 4, middle.y)
            verify(left.r > 0.7 && left.b < 0.3, "left half red: " + left)
            verify(right.b > 0.7 && right.r < 0.3, "right half blue: " + right)
        }

        // Taps send the clamped fraction of the picture; zoom and pan do not move a picture point's
        // fraction; a long press right-clicks where it began; with control off nothing is sent.
        function test_clicksSendPictureFractions() {
            openLiveViewer()
            const area = child("zoomArea")
            const picture = viewer.picture

            let click = clickAndRead(area.width / 2, area.height / 2)
            fuzzyCompare(click[0], 0.5, 0.01)
            fuzzyCompare(click[1], 0.5, 0.01)
            compare(click[2], 0)
            verify(child("ripple").visible)

            // Zoomed in, the same picture point gives the same fraction.
            choose("zoomInButton")
            choose("zoomInButton")
            fuzzyCompare(viewer.zoom, 2.25, 0.001)
            const spot = picture.mapToItem(area, picture.width * 0.55, picture.height * 0.4)
            click = clickAndRead(spot.x, spot.y)
            fuzzyCompare(click[0], 0.55, 0.01)
            fuzzyCompare(click[1], 0.4, 0.01)

            // Zoomed out below the fitted size, the view's corners lie outside the picture: clamped.
            for (let i = 0; i < 4; ++i)
                choose("zoomOutButton")
            verify(picture.mapToItem(area, 0, 0).x > 1)
            // (Below the bar, which keeps its touches.)
            compare(clickAndRead(1, child("viewerBar").height + 1).slice(0, 2), [0, 0])
            compare(clickAndRead(area.width - 1, area.height - 1).slice(0, 2), [1, 1])

            const pressAt = picture.mapToItem(area, picture.width * 0.25, picture.height * 0.75)
            const before = clicks().length
            mousePress(area, pressAt.x, pressAt.y)
            tryVerify(() => clicks().length === before + 1, 3000)
            mouseRelease(area, pressAt.x, pressAt.y)
            const right = clicks()[before]
            fuzzyCompare(right[0], 0.25, 0.01)
            fuzzyCompare(right[1], 0.75, 0.01)
            compare(right[2], 1)

            // View only: the tap goes nowhere; the next one, with control on again, is the only one.
            const pill = child("controlPill")
            mouseClick(pill)
            compare(pill.text, "View Only")
            mouseClick(area, pressAt.x, pressAt.y)
            mouseClick(pill)
            compare(pill.text, "Control On")
            compare(clickAndRead(area.width / 2, area.height / 2).length, 3)
            compare(clicks().length, before + 2)
        }

        // Zoomed in, a double tap fits the picture again and clicks nothing; fitted, a double tap is a
        // double click on the computer.
        function test_doubleTapFitsAZoomedPicture() {
            openLiveViewer()
            const area = child("zoomArea")
            choose("zoomInButton")
            verify(viewer.zoomed)
            const before = clicks().length
            mouseDoubleClickSequence(area, area.width / 2, area.height / 2)
            tryVerify(() => !viewer.zoomed)
            compare(viewer.zoom, 1)
            wait(800)  // longer than a double tap may take
            compare(clicks().length, before)

            mouseDoubleClickSequence(area, area.width / 2, area.height / 2)
            tryVerify(() => clicks().length === before + 2, 5000)
            verify(!viewer.zoomed)
        }

        // The keyboard button's dialog types its text on the computer in one go.
        function test_keyboardDialogTypesOnTheComputer() {
            openLiveViewer()
            mouseClick(child("keyboardButton"))
            const dialog = findChild(viewer, "keyboardInputDialog")
            tryCompare(dialog, "opened", true)
            keyClick("h")
            keyClick("i")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            tryVerify(() => fixture.companionInputLines().some(line => line.startsWith("text ")), 5000)
            const typed = fixture.companionInputLines().filter(line => line.startsWith("text "))
            compare(typed, ["text " + Qt.btoa("hi")])
        }

        function test_serverStoppingEndsTheStreamAndReconnectRecovers() {
            openLiveViewer()
            verify(fixture.setCompanionSharing(false))
            tryCompare(viewer.stream, "errorText", "Stream ended.")
            verify(child("failedFace").visible)
            compare(child("errorText").text, "Stream ended.")
            compare(child("statusText").text, "Disconnected")
            verify(!child("portHint").visible)

            // Reconnect asks the computer to share again and reads the new stream.
            mouseClick(child("reconnectButton"))
            verify(viewer.stream.connecting)
            compare(child("statusText").text, "Connecting\u2026")
            tryVerify(() => viewer.stream.hasFrame, 10000)
            verify(!viewer.stream.failed)
        }

        // The link dropping while the viewer watches ends the stream at once; once the phone is back,
        // Reconnect asks for the frames on the new connection.
        function test_linkLossEndsTheStreamAndReconnectRecovers() {
            openLiveViewer()
            verify(fixture.dropCompanionLink())
            compare(viewer.stream.errorText, "Stream ended.")
            verify(child("failedFace").visible)
            verify(!child("portHint").visible)
            verify(child("reconnectButton").visible)

            mouseClick(child("reconnectButton"))
            tryVerify(() => viewer.stream.hasFrame, 10000)
            verify(!viewer.stream.failed)
        }
    }
}
