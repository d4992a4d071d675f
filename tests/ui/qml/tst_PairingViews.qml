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
        // expiry) shows the new code at once, and the host no longer takes the old one. The welcome
        // screen replaces a code that expired before it opened by itself, so its button is met only
        // once the code runs out while it is shown.
        function test_newCodeReplacesTheOld_data() {
            return [
                { tag: "dialog, valid code", view: "dialog", expiresIn: 60000, button: "newCodeButton" },
                { tag: "dialog, expired code", view: "dialog", expiresIn: -1000, button: "expiredButton" },
                { tag: "welcome, code runs out", view: "welcome", expiresIn: 1200, button: "expiredButton" }
            ]
        }
        function test_newCodeReplacesTheOld(data) {
            fixture.setCodeExpiringIn(data.expiresIn)
            const oldCode = fixture.currentCode()
            const item = open(data.view)
            if (data.button === "expiredButton")
                tryVerify(function() { return part(item, "expiredButton").visible }, 5000)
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

        // One close control: the "×" in the header, by pointer or by keyboard; Escape closes the popup.
        function test_dialogCloseControl_data() {
            return [{ tag: "click", key: 0 }, { tag: "Tab and Space", key: Qt.Key_Space },
                    { tag: "Tab and Return", key: Qt.Key_Return }]
        }
        function test_dialogCloseControl(data) {
            fixture.setCodeExpiringIn(60000)
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            verify(!findChild(dialog, "closeButton"))
            const cross = part(dialog, "closeCross")
            waitForRendering(dialog)  // laid out before it is clicked
            if (data.key === 0) {
                mouseClick(cross)
            } else {
                dialog.forceActiveFocus()
                keyClick(Qt.Key_Tab)
                verify(cross.activeFocus)
                verify(part(cross, "focusRing").visible)
                keyClick(data.key)
            }
            compare(closes.count, 1)
        }

        // "New Code" shows the focus ring when Tab reaches it, and Return presses it.
        function test_newCodeByKeyboard() {
            fixture.setCodeExpiringIn(60000)
            const oldCode = fixture.currentCode()
            const dialog = open("dialog")
            const button = part(dialog, "newCodeButton")
            const ring = part(button, "focusRing")
            verify(!ring.visible)
            dialog.forceActiveFocus()
            for (let i = 0; i < 4 && !button.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(button.activeFocus)
            verify(ring.visible)
            keyClick(Qt.Key_Return)
            verify(fixture.currentCode() !== oldCode)
            compare(part(dialog, "codeDigits").text, fixture.currentCode().slice(0, 3) + " " + fixture.currentCode().slice(3))
        }

        function test_newCodeOnlyWhileTheCodeIsValid() {
            fixture.setCodeExpiringIn(-1000)
            const dialog = open("dialog")
            verify(!part(dialog, "newCodeButton").visible)
            fixture.setCodeExpiringIn(60000)
            verify(part(dialog, "newCodeButton").visible)
        }

        // "Forget this phone" asks first, naming the phone; only "Forget" forgets it.
        function test_forgetThisPhone() {
            fixture.setDevices([{ name: "Pixel", model: "Pixel 8", os: "14" }, { name: "Tablet" }])
            fixture.setCodeExpiringIn(60000)
            const devices = createTemporaryObject(deviceListComponent, scene)
            const dialog = open("dialog")
            const closes = createTemporaryObject(spyComponent, scene, { target: dialog, signalName: "closeRequested" })
            const ask = part(dialog, "forgetPhoneDialog")
            const list = part(dialog, "pairedPhones")
            verify(list.visible)
            waitForItemPolished(list)  // the rows are laid out before they are clicked
            mouseClick(part(dialog, "forget_Pixel"))
            tryCompare(ask, "opened", true)
            compare(ask.header.text, "Forget \u201CPixel\u201D?")
            verify(findChild(ask.contentItem, "forgetText").text.indexOf("Pixel") === 0)
            compare(devices.count, 2)
            mouseClick(findChild(ask.footer, "forgetCancel"))
            tryCompare(ask, "visible", false)
            compare(devices.count, 2)

            mouseClick(part(dialog, "forget_Pixel"))
            tryCompare(ask, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(ask, "visible", false)
            compare(devices.count, 2)

            mouseClick(part(dialog, "forget_Pixel"))
            tryCompare(ask, "opened", true)
            mouseClick(findChild(ask.footer, "forgetConfirm"))
            tryCompare(ask, "visible", false)
            compare(devices.count, 1)
            compare(devices.firstName, "Tablet")
            mouseClick(part(dialog, "forget_Tablet"))
            tryCompare(ask, "opened", true)
            compare(ask.header.text, "Forget \u201CTablet\u201D?")
            mouseClick(findChild(ask.footer, "forgetConfirm"))
            compare(devices.count, 0)
            verify(!list.visible)
            compare(closes.count, 0)  // forgetting is no reason to close
        }

        // Forgetting the last phone brings the welcome screen back; a code that ran out meanwhile is
        // replaced before its first frame, so it never opens on "Code expired".
        function test_welcomeAfterForgettingOpensOnAFreshCode_data() {
            return [{ tag: "code expired", expiresIn: -1000 }, { tag: "code withdrawn", expiresIn: null }]
        }
        function test_welcomeAfterForgettingOpensOnAFreshCode(data) {
            fixture.setDevices([{ name: "Pixel" }])
            fixture.setCodeExpiringIn(data.expiresIn === null ? 60000 : data.expiresIn)
            const dialog = open("dialog")
            const ask = part(dialog, "forgetPhoneDialog")
            waitForItemPolished(part(dialog, "pairedPhones"))
            mouseClick(part(dialog, "forget_Pixel"))
            tryCompare(ask, "opened", true)
            mouseClick(findChild(ask.footer, "forgetConfirm"))
            dialog.destroy()
            if (data.expiresIn === null) fixture.clearCode()
            const oldCode = fixture.currentCode()

            const generatedBefore = fixture.generated
            const welcome = open("welcome")
            verify(!part(welcome, "expiredNotice").visible)
            verify(part(welcome, "expiryLine").text.indexOf("Code expired") < 0)
            tryCompare(fixture, "generated", generatedBefore + 1)
            verify(fixture.currentCode() !== oldCode)
            tryVerify(function() { return part(welcome, "qrCode").visible })
            verify(/^Expires in (90|89)s$/.test(part(welcome, "expiryLine").text), part(welcome, "expiryLine").text)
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
