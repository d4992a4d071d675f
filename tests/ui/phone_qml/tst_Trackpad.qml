import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// The trackpad with real touch events, against a recorder in place of the link.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: recorderMaker
        RemoteInputRecorder {}
    }
    Component {
        id: trackpadMaker
        TrackpadScreen {
            anchors.fill: parent
        }
    }
    SignalSpy {
        id: haptics
        target: Feedback
        signalName: "impacted"
    }

    TestCase {
        id: test
        name: "TrackpadScreen"
        when: windowShown

        property var recorder: null
        property var trackpad: null
        property var area: null

        function init() {
            recorder = createTemporaryObject(recorderMaker, root)
            trackpad = createTemporaryObject(trackpadMaker, root, { store: null, remoteInput: recorder })
            area = findChild(trackpad, "touchArea")
            verify(area)
            waitForRendering(trackpad)
            haptics.clear()
        }

        function ofType(type) { return recorder.messages.filter(m => m.type === type) }
        function sum(messages, key) { return messages.reduce((total, m) => total + m[key], 0) }
        function clicks() { return ofType("remoteClickExt").map(m => m.button) }
        function shortcuts() { return ofType("remoteShortcut").map(m => m.shortcut) }

        // Fingers down at the points, moved together by (dx, dy) in the given steps, then lifted.
        // Between steps the event loop runs for a few milliseconds, as between display frames.
        function touch(points, steps, dx, dy, pause) {
            let seq = touchEvent(area)
            points.forEach((p, i) => seq.press(i, area, p.x, p.y))
            seq.commit()
            for (let s = 1; s <= steps; ++s) {
                seq = touchEvent(area)
                points.forEach((p, i) => seq.move(i, area, p.x + dx * s / steps, p.y + dy * s / steps))
                seq.commit()
                wait(pause === undefined ? 2 : pause)
            }
            seq = touchEvent(area)
            points.forEach((p, i) => seq.release(i, area, p.x + dx, p.y + dy))
            seq.commit()
        }
        // Waits until the throttle and a pending tap have had their time.
        function settle() { wait(400) }

        // A finger moving on its own, a step per millisecond or so: more often than the throttle lets
        // messages out, so several steps are summed into each message.
        Timer {
            id: finger
            interval: 1
            repeat: true
            property var path: []
            property int next: 0
            property point at
            onTriggered: {
                if (next >= path.length) {
                    stop()
                    test.touchEvent(test.area).release(0, test.area, at.x, at.y).commit()
                    return
                }
                at = Qt.point(at.x + path[next][0], at.y + path[next][1])
                ++next
                test.touchEvent(test.area).move(0, test.area, at.x, at.y).commit()
            }
        }

        function test_oneFingerMovement() {
            // An uneven path: quick and slow steps, back and forth, pauses (test touches land on whole
            // pixels).
            let path = []
            for (let i = 0; i < 120; ++i)
                path.push([[5, 0], [1, -3], [1, 1], [0, 0], [-2, 4], [3, -2], [0, 1]][i % 7])
            finger.path = path
            finger.next = 0
            finger.at = Qt.point(60, 500)
            touchEvent(area).press(0, area, 60, 500).commit()
            compare(trackpad.gestures.status, "Moving")
            finger.start()
            tryVerify(() => !finger.running, 5000)
            compare(trackpad.gestures.status, "Ready")
            settle()

            const moves = ofType("remoteMoveRelative")
            compare(moves.length, recorder.messages.length, "only moves")
            fuzzyCompare(sum(moves, "dx"), 2.8 * (finger.at.x - 60), 1e-6)
            fuzzyCompare(sum(moves, "dy"), 2.8 * (finger.at.y - 500), 1e-6)
            const times = recorder.times
            for (let i = 1; i < times.length; ++i)
                verify(times[i] - times[i - 1] >= 8, "sends " + (times[i] - times[i - 1]) + " ms apart")
        }

        function test_taps_data() {
            return [
                { tag: "tap", taps: 1, expected: ["left"], impact: Feedback.Light },
                { tag: "double tap", taps: 2, expected: ["right"], impact: Feedback.Medium },
            ]
        }
        function test_taps(data) {
            for (let i = 0; i < data.taps; ++i) {
                // A finger barely moving is still a tap, and does not nudge the pointer.
                touch([Qt.point(200, 400 + i * 10)], 2, 4, 3)
                if (i === 0)
                    compare(recorder.messages, [], "a single tap waits for a possible second one")
            }
            settle()
            compare(recorder.messages.map(m => m.type), ["remoteClickExt"])
            compare(clicks(), data.expected)
            compare(haptics.count, 1)
            compare(haptics.signalArguments[0][0], data.impact)
        }

        function test_secondTapThatMovesLeavesTheFirstOne() {
            touch([Qt.point(200, 400)], 1, 0, 0)
            touch([Qt.point(200, 400)], 10, 80, 0)
            settle()
            compare(clicks(), ["left"])
            fuzzyCompare(sum(ofType("remoteMoveRelative"), "dx"), 2.8 * 80, 1e-6)
        }

        function test_twoFingerTap_data() {
            return [
                { tag: "still", hold: 0, dy: 0, clicks: ["right"], scrolls: false },
                { tag: "small movement", hold: 0, dy: 6, clicks: ["right"], scrolls: true },
                { tag: "held too long", hold: 400, dy: 0, clicks: [], scrolls: false },
                { tag: "moved too far", hold: 0, dy: 40, clicks: [], scrolls: true },
            ]
        }
        function test_twoFingerTap(data) {
            touchEvent(area).press(0, area, 150, 400).press(1, area, 210, 400).commit()
            compare(trackpad.gestures.status, "Scrolling")
            wait(data.hold)
            if (data.dy !== 0)
                touchEvent(area).move(0, area, 150, 400 + data.dy).move(1, area, 210, 400 + data.dy).commit()
            touchEvent(area).release(0, area, 150, 400 + data.dy).release(1, area, 210, 400 + data.dy).commit()
            settle()
            compare(clicks(), data.clicks)
            compare(ofType("remoteScrollExt").length > 0, data.scrolls)
            if (data.scrolls)
                fuzzyCompare(sum(ofType("remoteScrollExt"), "dy"), data.dy, 1e-6)
        }

        function test_twoFingerScroll() {
            touch([Qt.point(150, 300), Qt.point(220, 320)], 20, -10, 120)
            settle()
            const scrolls = ofType("remoteScrollExt")
            compare(scrolls.length + 0 > 0, true)
            compare(scrolls.length, recorder.messages.length, "only scrolls")
            fuzzyCompare(sum(scrolls, "dx"), -10, 1e-6)
            fuzzyCompare(sum(scrolls, "dy"), 120, 1e-6)
        }

        function test_threeFingerGestures_data() {
            return [
                { tag: "swipe up", dy: -150, scale: 1, shortcut: "mission_control", status: "Mission Ctrl" },
                { tag: "swipe down", dy: 150, scale: 1, shortcut: "show_desktop", status: "Desktop" },
                { tag: "long swipe up", dy: -600, scale: 1, shortcut: "mission_control", status: "Mission Ctrl" },
                { tag: "pinch to 60 %", dy: 0, scale: 0.6, shortcut: "lock_screen", status: "Locked" },
                { tag: "short swipe", dy: -80, scale: 1, shortcut: null, status: "Gesture" },
                { tag: "slight pinch", dy: 0, scale: 0.8, shortcut: null, status: "Gesture" },
            ]
        }
        function test_threeFingerGestures(data) {
            const centre = Qt.point(180, 450)
            const start = [Qt.point(120, 450), Qt.point(240, 450), Qt.point(180, 350)]
            let seq = touchEvent(area)
            start.forEach((p, i) => seq.press(i, area, p.x, p.y))
            seq.commit()
            const steps = 30
            let statuses = []
            let last = start
            for (let s = 1; s <= steps; ++s) {
                const k = 1 + (data.scale - 1) * s / steps
                const shift = data.dy * s / steps
                last = start.map(p => Qt.point(centre.x + (p.x - centre.x) * k,
                                               centre.y + (p.y - centre.y) * k + shift))
                seq = touchEvent(area)
                last.forEach((p, i) => seq.move(i, area, p.x, p.y))
                seq.commit()
                statuses.push(trackpad.gestures.status)
                wait(2)
            }
            compare(statuses[statuses.length - 1], data.status)
            seq = touchEvent(area)
            last.forEach((p, i) => seq.release(i, area, p.x, p.y))
            seq.commit()
            compare(trackpad.gestures.status, "Ready")
            settle()
            compare(shortcuts(), data.shortcut ? [data.shortcut] : [])
            compare(ofType("remoteMoveRelative").length + ofType("remoteScrollExt").length, 0)
            compare(clicks(), [])
            if (data.shortcut) {
                compare(haptics.count, 1)
                compare(haptics.signalArguments[0][0], Feedback.Heavy)
            }
        }

        function test_fourFingersMoveThePointer() {
            touch([Qt.point(100, 400), Qt.point(160, 400), Qt.point(220, 400), Qt.point(280, 400)], 15, 45, -30)
            settle()
            compare(shortcuts(), [])
            const moves = ofType("remoteMoveRelative")
            compare(moves.length, recorder.messages.length, "only moves")
            fuzzyCompare(sum(moves, "dx"), 2.8 * 45, 1e-6)
            fuzzyCompare(sum(moves, "dy"), 2.8 * -30, 1e-6)
        }

        // Moving, then a second finger landing: what was moved has left by the time scrolling
        // begins, and neither kind loses anything.
        function test_moveThenScroll() {
            touchEvent(area).press(0, area, 100, 400).commit()
            touchEvent(area).move(0, area, 130, 410).commit()
            touchEvent(area).move(0, area, 130, 410).press(1, area, 200, 410).commit()
            touchEvent(area).move(0, area, 130, 440).move(1, area, 200, 440).commit()
            fuzzyCompare(sum(ofType("remoteMoveRelative"), "dx"), 2.8 * 30, 1e-6)
            fuzzyCompare(sum(ofType("remoteMoveRelative"), "dy"), 2.8 * 10, 1e-6)
            touchEvent(area).release(0, area, 130, 440).release(1, area, 200, 440).commit()
            settle()
            const types = recorder.messages.map(m => m.type)
            compare(types[types.length - 1], "remoteScrollExt")
            compare(types.indexOf("remoteScrollExt"), types.lastIndexOf("remoteMoveRelative") + 1)
            compare(sum(ofType("remoteScrollExt"), "dy"), 30)
        }

        function test_buttons_data() {
            return [
                { tag: "left", button: "leftButton", expected: ["left"], impact: Feedback.Light },
                { tag: "right", button: "rightButton", expected: ["right"], impact: Feedback.Medium },
            ]
        }
        function test_buttons(data) {
            mouseClick(findChild(trackpad, data.button))
            compare(clicks(), data.expected, "at once, without waiting for a second tap")
            compare(haptics.signalArguments[0][0], data.impact)
        }

        function test_secondaryClickOnTheSurface() {
            mouseClick(area, 100, 100, Qt.RightButton)
            compare(clicks(), ["right"])
        }

        // On a desktop the mouse is the finger: a drag moves, a click taps.
        function test_mouseDragAndClick() {
            mousePress(area, 100, 300)
            for (let step = 1; step <= 10; ++step)
                mouseMove(area, 100 + 6 * step, 300 - 2 * step, -1, Qt.LeftButton)
            mouseRelease(area, 160, 280)
            mouseClick(area, 200, 400)
            settle()
            fuzzyCompare(sum(ofType("remoteMoveRelative"), "dx"), 2.8 * 60, 1e-6)
            fuzzyCompare(sum(ofType("remoteMoveRelative"), "dy"), 2.8 * -20, 1e-6)
            compare(clicks(), ["left"])
        }

        function test_mouseWheelScrolls() {
            mouseWheel(area, 100, 100, 0, 120)
            mouseWheel(area, 100, 100, 0, -240)
            settle()
            const scrolls = ofType("remoteScrollExt")
            compare(scrolls.length, recorder.messages.length, "only scrolls")
            compare(sum(scrolls, "dy"), -8)
        }

        function test_keyboardButton() {
            const button = findChild(trackpad, "keyboardButton")
            const keyboard = findChild(trackpad, "nativeKeyboard")
            mouseClick(button)
            verify(trackpad.keyboardVisible)
            verify(keyboard.activeFocus)
            verify(!findChild(trackpad, "leftButton").visible)
            keyClick(Qt.Key_Q)
            compare(recorder.messages, [{"type": "remoteText", "text": "q"}])
            mouseClick(button)
            verify(!trackpad.keyboardVisible)
            verify(!keyboard.activeFocus)
            verify(findChild(trackpad, "leftButton").visible)
        }

        function test_texts() {
            compare(findChild(trackpad, "statusText").text, "Ready")
            compare(findChild(trackpad, "helpText").text,
                    "1 Finger: Move & Tap\n2 Fingers: Scroll & Right Click\n3 Fingers: Swipe Up for Windows, Down for Desktop\n3 Fingers: Pinch to Lock")
        }
    }
}
