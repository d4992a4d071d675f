import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// The screen viewer's bar on narrow phones: everything needed while watching stays on screen, the
// rest is in the overflow menu, and touches on the bar never reach the picture below it.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: fixtureMaker
        PhonePairingFixture {}
    }
    Component {
        id: viewerMaker
        ScreenShareView {}
    }

    TestCase {
        name: "ScreenShareBar"
        when: windowShown

        property var fixture: null
        property var viewer: null

        function init() {
            fixture = createTemporaryObject(fixtureMaker, root)
            verify(fixture.pair())
        }
        function cleanup() {
            if (viewer)
                viewer.destroy()
            viewer = null
            wait(0)
            fixture = null
        }

        function open(width) {
            viewer = createTemporaryObject(viewerMaker, root, { store: fixture.store, width: width, height: 844 })
            waitForRendering(viewer)
            return viewer
        }

        function test_barFits_data() {
            return [{ tag: "390", width: 390 }, { tag: "360", width: 360 }, { tag: "320", width: 320 }]
        }
        function test_barFits(data) {
            open(data.width)
            for (const name of ["backPill", "statusPill", "keyboardButton", "controlPill", "moreButton"]) {
                const item = findChild(viewer, name)
                verify(item && item.visible, name)
                const box = item.mapToItem(viewer, 0, 0)
                verify(box.x >= 0 && box.x + item.width <= viewer.width, name + " lies inside the view")
                verify(item.width >= 36, name + " keeps its size: " + item.width + " " + item.implicitWidth)
            }
        }

        // Turning and zooming are in the overflow menu; "Fit to screen" undoes the zoom.
        function test_overflowMenuZoomsAndFits() {
            open(390)
            const more = findChild(viewer, "moreButton")
            const menu = findChild(viewer, "viewerMenu")
            function choose(name) {
                mouseClick(more)
                tryCompare(menu, "opened", true)
                const item = findChild(menu.contentItem, name) || menu.itemAt([...Array(menu.count).keys()]
                    .find(i => menu.itemAt(i).objectName === name))
                verify(item, name)
                waitForRendering(item)
                mouseClick(item)
                tryCompare(menu, "opened", false)
            }
            choose("zoomInButton")
            fuzzyCompare(viewer.zoom, 1.5, 0.001)
            verify(viewer.zoomed)
            choose("fitButton")
            compare(viewer.zoom, 1)
            verify(!viewer.zoomed)
            choose("rotateButton")
            verify(viewer.landscape)
        }

        // Touches on the bar stay there: a drag across it leaves the picture where it is.
        function test_dragOnTheBarDoesNotPan() {
            open(390)
            const bar = findChild(viewer, "viewerBar")
            const content = findChild(viewer, "streamPicture").parent
            const before = Qt.point(content.x, content.y)
            const sequence = touchEvent(bar)
            sequence.press(0, bar, 200, 20).commit()
            for (let i = 1; i <= 10; ++i)
                sequence.move(0, bar, 200 - 15 * i, 20 + 20 * i).commit()
            sequence.release(0, bar, 50, 220).commit()
            compare(Qt.point(content.x, content.y), before)
        }
    }
}
