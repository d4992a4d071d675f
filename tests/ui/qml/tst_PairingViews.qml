import QtQuick
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 900
    height: 720

    MacStoreFixture { id: fixture }

    Component {
        id: welcomeComponent
        MacWelcomeScreen { anchors.fill: parent; store: fixture.store }
    }
    Component {
        id: dialogComponent
        PairingDialogContent { store: fixture.store }
    }
    Component {
        id: deviceListComponent
        DeviceListModel { store: fixture.store }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    // Outlives the tests' items like the store it listens to; cleared after each test.
    SignalSpy {
        id: storeNotifications
        signalName: "stateChanged"
    }

    TestCase {
        name: "PairingViews"
        when: fixture.ready
        width: scene.width
        height: scene.height

        function cleanup() {
            storeNotifications.target = null
        }

        function init() {
            fixture.clearCode()
            fixture.setDevices([])
            fixture.setConnectionState("notPaired")
        }

        function open(view) {
            const item = createTemporaryObject(view === "welcome" ? welcomeComponent : dialogComponent, scene)
            verify(item)
            return item
        }
        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }
        function linkFor(code) {
            return "corvanta://pair?host=192.168.1.20&port=" + fixture.serverPort() + "&code=" + code
                + "&fp=" + fixture.fingerprint()
        }

        // The QR code's pixels as drawn in the window, one character per pixel ("#" dark).
        function qrPixels(view, qr) {
            waitForRendering(view)
            const picture = grabImage(view)  // grabs by the item's own position: the view sits at 0,0
            const origin = qr.mapToItem(view, 0, 0)
            let pixels = ""
            for (let y = 0; y < qr.height; ++y) {
                for (let x = 0; x < qr.width; ++x)
                    pixels += picture.red(origin.x + x, origin.y + y) < 128 ? "#" : "."
            }
            verify(pixels.indexOf("#") >= 0 && pixels.indexOf(".") >= 0, "a QR code is drawn")
            return pixels
        }

        function test_freshCodeWhenNoneIsHeld_data() {
            return [{ tag: "welcome", view: "welcome" }, { tag: "dialog", view: "dialog" }]
        }
        function test_freshCodeWhenNoneIsHeld(data) {
            const generatedBefore = fixture.generated
            const item = open(data.view)
            // The spinner holds the place for the first frame; the code is asked for after it.
            verify(part(item, "codeSpinner").visible)
            verify(!part(item, "qrCode").visible)
            tryCompare(fixture, "generated", generatedBefore + 1)
            const code = fixture.currentCode()
            compare(code.length, 6)
            tryVerify(function() { return part(item, "qrCode").visible })
            verify(!part(item, "codeSpinner").visible)
            compare(part(item, "qrCode").text, linkFor(code))
            compare(part(item, "codeDigits").text, code.slice(0, 3) + " " + code.slice(3))
            // A code lives 90 seconds; a slow machine may already have used up the first one.
            verify(/^Expires in (90|89)s$/.test(part(item, "expiryLine").text), part(item, "expiryLine").text)
        }

        function test_countdownRunsOutWithoutAStoreChange_data() {
            return [{ tag: "welcome", view: "welcome" }, { tag: "dialog", view: "dialog" }]
        }
        function test_countdownRunsOutWithoutAStoreChange(data) {
            fixture.setCodeExpiringIn(1500)
            const item = open(data.view)
            compare(part(item, "expiryLine").text, "Expires in 2s")
            storeNotifications.target = fixture.store
            storeNotifications.clear()
            tryCompare(part(item, "expiryLine"), "text", "Code expired — generate a new one", 5000)
            compare(storeNotifications.count, 0)
            compare(part(item, "codeDigits").text, "— — —  — — —")
            verify(part(item, "expiredNotice").visible)
            verify(!part(item, "qrCode").visible)
            verify(part(item, "expiredButton").visible)
        }

        function test_secondsLeftStopAt999_data() {
            return [{ tag: "welcome", view: "welcome" }, { tag: "dialog", view: "dialog" }]
        }
        function test_secondsLeftStopAt999(data) {
            fixture.setCodeExpiringIn(2000 * 1000)
            const item = open(data.view)
            compare(part(item, "expiryLine").text, "Expires in 999s")
        }

        // "New Code" (the dialog's, the welcome screen's after expiry, the dialog's "Refresh" after
        // expiry) shows the new code at once, and the host no longer takes the old one.
        function test_newCodeReplacesTheOld_data() {
            return [
                { tag: "dialog, valid code", view: "dialog", expiresIn: 60000, button: "newCodeButton" },
                { tag: "dialog, expired code", view: "dialog", expiresIn: -1000, button: "expiredButton" },
                { tag: "welcome, expired code", view: "welcome", expiresIn: -1000, button: "expiredButton" }
            ]
        }
        function test_newCodeReplacesTheOld(data) {
            fixture.setCodeExpiringIn(data.expiresIn)
            const oldCode = fixture.currentCode()
            const item = open(data.view)
            const qr = part(item, "qrCode")
            const before = data.expiresIn > 0 ? qrPixels(item, qr) : null
            if (data.button === "expiredButton") compare(part(item, "expiredButton").text, data.view === "dialog" ? "Refresh" : "New Code")

            mouseClick(part(item, data.button))
            const newCode = fixture.currentCode()
            verify(newCode !== oldCode)
            verify(qr.visible)
            compare(qr.text, linkFor(newCode))
            compare(part(item, "codeDigits").text, newCode.slice(0, 3) + " " + newCode.slice(3))
            if (before) verify(qrPixels(item, qr) !== before, "the QR code was redrawn")
            compare(fixture.pairOverNetwork(oldCode, "Stranger"), "Code didn’t match.")
            compare(fixture.pairOverNetwork(newCode, "Pixel"), "")
        }

        function test_dialogClosesWhenAPhoneConnects() {
            fixture.setCodeExpiringIn(60000)
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            fixture.setConnectionState("connected")
            tryCompare(closes, "count", 1)
        }

        // A phone already connected leaves the dialog open for pairing another; that one's pairing
        // closes it.
        function test_dialogStaysOpenForASecondPhone() {
            fixture.setDevices([{ name: "Pixel", model: "Pixel 8", os: "14" }])
            fixture.setConnectionState("connected")
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            tryVerify(function() { return fixture.currentCode() !== "" })
            wait(50)
            compare(closes.count, 0)
            compare(fixture.pairOverNetwork(fixture.currentCode(), "Tablet"), "")
            tryCompare(closes, "count", 1)
        }

        function test_dialogCloseButtons_data() {
            return [{ tag: "Close", button: "closeButton" }, { tag: "×", button: "closeCross" }]
        }
        function test_dialogCloseButtons(data) {
            fixture.setCodeExpiringIn(60000)
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            mouseClick(part(dialog, data.button))
            compare(closes.count, 1)
        }

        function test_newCodeOnlyWhileTheCodeIsValid() {
            fixture.setCodeExpiringIn(-1000)
            const dialog = open("dialog")
            verify(!part(dialog, "newCodeButton").visible)
            fixture.setCodeExpiringIn(60000)
            verify(part(dialog, "newCodeButton").visible)
        }

        function test_forgetThisPhone() {
            fixture.setDevices([{ name: "Pixel", model: "Pixel 8", os: "14" }, { name: "Tablet" }])
            fixture.setCodeExpiringIn(60000)
            const devices = createTemporaryObject(deviceListComponent, scene)
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            const list = part(dialog, "pairedPhones")
            verify(list.visible)
            waitForItemPolished(list)  // the rows are laid out before they are clicked
            mouseClick(part(dialog, "forget_Pixel"))
            compare(devices.count, 1)
            compare(devices.firstName, "Tablet")
            mouseClick(part(dialog, "forget_Tablet"))
            compare(devices.count, 0)
            verify(!list.visible)
            compare(closes.count, 0)  // forgetting is no reason to close
        }

        // The switch for phones without encryption is the setting, both ways.
        function test_allowPhonesWithoutEncryption() {
            fixture.setCodeExpiringIn(60000)
            const dialog = open("dialog")
            const toggle = part(dialog, "allowUnencryptedPhones")
            const before = fixture.allowsUnencryptedPhones()
            compare(toggle.checked, before)
            mouseClick(toggle)
            compare(fixture.allowsUnencryptedPhones(), !before)
            compare(toggle.checked, !before)
            mouseClick(toggle)
            compare(fixture.allowsUnencryptedPhones(), before)
            compare(toggle.checked, before)
        }

        function test_welcomeSaysPairedOnceAPhoneIsThere() {
            fixture.setCodeExpiringIn(60000)
            const welcome = open("welcome")
            const paired = createTemporaryObject(spyComponent, scene, { target: welcome, signalName: "paired" })
            compare(fixture.pairOverNetwork(fixture.currentCode(), "Pixel"), "")
            tryCompare(paired, "count", 1)
        }
    }
}
