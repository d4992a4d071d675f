import QtQuick
import QtTest
import Corvanta

Item {
    id: scene
    width: 800
    height: 600

    Rectangle { id: first; x: 20; y: 20; width: 100; height: 40 }
    Rectangle { id: hidden; x: 20; y: 100; width: 100; height: 40; visible: false }
    Rectangle { id: last; x: 500; y: 500; width: 200; height: 60 }

    TourOverlay {
        id: tour
        anchors.fill: parent
        targets: [
            { item: first, text: "First" },
            { item: hidden, text: "Hidden" },
            { item: null, text: "Missing" },
            { item: last, text: "Last" },
        ]
    }

    SignalSpy { id: finished; target: tour; signalName: "finished" }

    TestCase {
        name: "TourOverlay"
        when: windowShown

        function init() {
            finished.clear()
        }

        function text() {
            return findChild(tour, "tourText").text
        }

        // Hidden and missing targets are passed over; the hole sits on the target; Done ends it once.
        function test_walksTheShownTargets() {
            tour.start()
            verify(tour.visible)
            compare(text(), "First")
            compare(findChild(tour, "tourStep").text, "1 of 2")
            compare(tour.hole, Qt.rect(12, 12, 116, 56))
            mouseClick(findChild(tour, "tourNext"))
            compare(text(), "Last")
            compare(findChild(tour, "tourNext").text, "Done")
            compare(findChild(tour, "tourSkip").visible, false)
            // The bubble goes above a target near the bottom, inside the screen.
            const bubble = findChild(tour, "tourBubble")
            verify(bubble.y + bubble.height <= tour.hole.y)
            verify(bubble.x + bubble.width <= tour.width)
            mouseClick(findChild(tour, "tourNext"))
            compare(finished.count, 1)
            verify(!tour.visible)
        }

        function test_skipAndEscapeEndEarly_data() {
            return [{ tag: "skip button", key: false }, { tag: "escape", key: true }]
        }
        function test_skipAndEscapeEndEarly(data) {
            tour.start()
            if (data.key)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(tour, "tourSkip"))
            compare(finished.count, 1)
            compare(tour.running, false)
        }

        function test_clicksDoNotReachTheScreenBelow() {
            let clicked = 0
            const area = createTemporaryQmlObject("import QtQuick; MouseArea { anchors.fill: parent }", first)
            area.clicked.connect(() => ++clicked)
            tour.start()
            mouseClick(scene, 700, 50)
            mouseClick(first)
            compare(clicked, 0)
            tour.stop()
            mouseClick(first)
            compare(clicked, 1)
        }

        function test_noTargetsFinishesAtOnce() {
            const empty = createTemporaryQmlObject("import Corvanta; TourOverlay { targets: [] }", scene)
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"finished\" }", scene)
            spy.target = empty
            empty.start()
            compare(spy.count, 1)
            compare(empty.running, false)
        }
    }
}
