import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

Rectangle {
    id: scene
    width: 600
    height: 500
    color: "#15171C"

    MacStoreFixture { id: fixture }

    Component {
        id: panelComponent
        ScreenSharePanel { x: 20; y: 20; width: 228; store: fixture.store }
    }

    TestCase {
        name: "ScreenSharePanel"
        when: fixture.ready && windowShown

        function init() {
            fixture.setSharing(false)
            fixture.setConnectionState("notPaired")
            fixture.setDisplays([{ id: 1, name: "Built-in", width: 1920, height: 1080 }], 1)
            fixture.failNextShare("")
        }

        function open() {
            const panel = createTemporaryObject(panelComponent, scene)
            verify(panel)
            return panel
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function test_states_data() {
            return [
                { tag: "no phone", state: "notPaired", sharing: false, title: "Screen Share",
                  line: "Connect a phone first", button: "Start Sharing", enabled: false },
                { tag: "phone connected", state: "connected", sharing: false, title: "Screen Share",
                  line: "Stream this PC's screen to Phone", button: "Start Sharing", enabled: true },
                { tag: "sharing", state: "connected", sharing: true, title: "Sharing Screen",
                  line: "Phone can see & control this PC", button: "Stop Sharing", enabled: true },
                { tag: "phone gone while sharing", state: "offline", sharing: true, title: "Sharing Screen",
                  line: "Phone can see & control this PC", button: "Stop Sharing", enabled: false }
            ]
        }
        function test_states(data) {
            const panel = open()
            fixture.setConnectionState(data.state)
            fixture.setSharing(data.sharing)
            compare(part(panel, "panelTitle").text, data.title)
            compare(part(panel, "panelLine").text, data.line)
            compare(part(panel, "liveBadge").visible, data.sharing)
            const button = part(panel, "shareButton")
            compare(button.label, data.button)
            compare(button.enabled, data.enabled)
            const toggles = fixture.toggles
            mouseClick(button)
            compare(fixture.toggles - toggles, data.enabled ? 1 : 0)
            compare(panel.tourText, "Click here to stream your desktop screen directly to your phone.")
        }

        function test_startThenStop() {
            const panel = open()
            fixture.setConnectionState("connected")
            const button = part(panel, "shareButton")
            const toggles = fixture.toggles
            mouseClick(button)
            tryCompare(panel, "sharing", true)
            compare(button.label, "Stop Sharing")
            mouseClick(button)
            tryCompare(panel, "sharing", false)
            compare(fixture.toggles - toggles, 2)
        }

        function test_failureIsReported_data() {
            return [
                { tag: "permission", error: "ScreenCaptureException(PERMISSION_DENIED): no access",
                  text: "Corvanta needs Screen Recording permission to stream your PC screen to your Phone. Please enable it in System Settings → Privacy & Security → Screen Recording, then try again." },
                { tag: "other", error: "ScreenCaptureException(START_FAILED): no display",
                  text: "Failed to start screen share: ScreenCaptureException(START_FAILED): no display" }
            ]
        }
        function test_failureIsReported(data) {
            const panel = open()
            fixture.setConnectionState("connected")
            fixture.failNextShare(data.error)
            mouseClick(part(panel, "shareButton"))
            const dialog = part(panel, "failureDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Permission Required")
            compare(dialog.text, data.text)
            verify(!panel.sharing)
            dialog.footer.standardButton(Dialog.Ok).clicked()
            tryCompare(dialog, "visible", false)
        }

        function test_displayChooser() {
            const panel = open()
            const chooser = part(panel, "displayChooser")
            verify(!chooser.visible)

            fixture.setDisplays([{ id: 1, name: "Built-in", width: 1920, height: 1080 },
                                 { id: 2, name: "Studio", width: 2560, height: 1440 }], 1)
            verify(chooser.visible)
            compare(chooser.count, 2)
            compare(chooser.textAt(0), "Built-in (1920x1080)")
            compare(chooser.textAt(1), "Studio (2560x1440)")
            compare(chooser.currentIndex, 0)
            compare(chooser.height, 32)

            mouseClick(chooser)
            tryCompare(chooser.popup, "visible", true)
            const entry = chooser.popup.contentItem.itemAtIndex(1)
            verify(entry)
            mouseClick(entry)
            tryCompare(chooser, "currentIndex", 1)
            compare(fixture.chosenDisplays, [2])
            compare(fixture.restarts, 0)

            // While sharing, the choice restarts the stream on the new display.
            fixture.setSharing(true)
            mouseClick(chooser)
            tryCompare(chooser.popup, "visible", true)
            mouseClick(chooser.popup.contentItem.itemAtIndex(0))
            tryCompare(chooser, "currentIndex", 0)
            compare(fixture.chosenDisplays, [2, 1])
            compare(fixture.restarts, 1)
        }
    }
}
