import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// The phone's pairing screens with real input, against a scripted computer on loopback.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: fixtureMaker
        PhonePairingFixture {}
    }
    Component {
        id: welcomeMaker
        PhoneWelcome {
            anchors.fill: parent
        }
    }

    TestCase {
        id: test
        name: "PhoneWelcome"
        when: windowShown

        property var fixture: null
        property var welcome: null
        property var toasts: []
        property int pairedCount: 0

        function init() {
            toasts = []
            pairedCount = 0
            fixture = createTemporaryObject(fixtureMaker, root)
            welcome = createTemporaryObject(welcomeMaker, root, { store: fixture.store })
            welcome.toastRequested.connect(text => test.toasts = test.toasts.concat([text]))
            welcome.paired.connect(() => test.pairedCount += 1)
            waitForRendering(welcome)
        }

        function find(name) {
            const item = findChild(welcome, name)
            verify(item !== null, "no " + name)
            return item
        }
        function tap(name) {
            const item = find(name)
            verify(item.visible, name + " is hidden")
            mouseClick(item)
        }
        function typeCode(digits) {
            for (const d of digits)
                tap("key_" + d)
        }
        function openCodeEntry() {
            tap("pairButton")
            tryCompare(find("codeEntryFace"), "visible", true)
        }

        function test_sixthDigitSubmitsOnceAndPairs() {
            fixture.setFoundMac("Desk", "127.0.0.1", fixture.serverPort)
            openCodeEntry()
            compare(find("statusText").text, "Enter code shown on Desk")
            typeCode("12345")
            compare(welcome.code, "12345")
            compare(welcome.submitting, false)
            typeCode("6")
            compare(welcome.submitting, true)
            verify(!find("keypad").visible)
            verify(find("connectingIndicator").visible)
            welcome._typeDigit("7")  // a key pressed while submitting changes nothing
            compare(welcome.code, "123456")
            tryCompare(test, "pairedCount", 1)
            compare(fixture.pairRequests, 1)
            compare(fixture.lastPairCode, "123456")
            compare(fixture.store.connectionState, "connected")
            compare(toasts, [])
        }

        function test_refusedCodeShowsTheComputersReasonAndClears() {
            fixture.setFoundMac("Desk", "127.0.0.1", fixture.serverPort)
            fixture.setPairReply("refuse")
            openCodeEntry()
            typeCode("654321")
            tryCompare(welcome, "submitting", false)
            compare(toasts, ["Code didn\u2019t match."])
            compare(welcome.code, "")
            compare(test.pairedCount, 0)
            verify(find("keypad").visible)
        }

        function test_backspace() {
            openCodeEntry()
            tap("key_backspace")  // on an empty code: nothing
            compare(welcome.code, "")
            typeCode("42")
            compare(find("codeBox0").children[0].text, "4")
            compare(find("codeBox2").border.width, 2)  // the next box to fill
            tap("key_backspace")
            compare(welcome.code, "4")
            compare(find("codeBox1").border.width, 2)
            typeCode("9")
            compare(welcome.code, "49")
            tap("key_cancel")
            compare(welcome.codeEntry, false)
            compare(welcome.code, "")
        }

        function test_noComputerKnownAsksForTheAddress() {
            openCodeEntry()
            compare(find("statusText").text, "Searching for Computer on Wi-Fi...")
            typeCode("111111")
            compare(welcome.submitting, false)
            compare(welcome.code, "")
            compare(toasts, ["No computer discovered yet. Please enter the IP address manually."])
            compare(fixture.pairRequests, 0)
        }

        function test_manualAddressAndItsRemoval() {
            fixture.setFoundMac("Desk", "127.0.0.1", fixture.serverPort)
            openCodeEntry()
            tap("manualIpButton")
            const field = findChild(find("manualIpDialog").contentItem, "manualIpField")
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_1); keyClick(Qt.Key_0); keyClick(Qt.Key_Period); keyClick(Qt.Key_2)
            keyClick(Qt.Key_Return)
            tryCompare(welcome, "manualHost", "10.2")
            compare(find("statusText").text, "Connecting manually to 10.2:53117")
            tryCompare(find("manualIpDialog"), "visible", false)
            tap("manualIpButton")
            tryCompare(field, "text", "10.2")  // prefilled
            tryCompare(field, "activeFocus", true)
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            tryCompare(welcome, "manualHost", "")
            compare(find("statusText").text, "Enter code shown on Desk")
        }

        function startScanner() {
            fixture.setFoundMac("Desk", "127.0.0.1", fixture.serverPort)
            openCodeEntry()
            tap("scanButton")
            tryCompare(welcome, "scanning", true)
            const face = find("qrScannerFace")
            waitForRendering(face)
            return face
        }

        function test_incompleteOrForeignCodesKeepTheScannerRunning() {
            const face = startScanner()
            const scanner = find("cameraScanner")
            for (const text of ["corvanta://pair?port=53117&code=123456",
                                "corvanta://pair?host=127.0.0.1&port=53117",
                                "https://example.com/?code=123456", "12a456", "hello"]) {
                scanner.detected(text)
                compare(welcome.scanning, true, text)
                compare(scanner.active, true, text)
            }
            wait(50)
            compare(fixture.pairRequests, 0)
            compare(toasts, [])
        }

        function test_hostileLinksAreRefusedOnceAndNothingIsSent() {
            startScanner()
            const scanner = find("cameraScanner")
            const hostile = "corvanta://pair?host=evil.example/x&port=53117&code=123456"
            scanner.detected(hostile)
            scanner.detected(hostile)  // the camera sees it again: no second message
            scanner.detected("corvanta://pair?host=127.0.0.1&port=70000&code=123456")
            scanner.detected("corvanta://pair?host=127.0.0.1&code=12345")
            compare(welcome.scanning, true)
            compare(toasts.length, 3)
            verify(toasts[0].startsWith("That pairing link can\u2019t be used"))
            compare(welcome.manualHost, "")
            wait(50)
            compare(fixture.pairRequests, 0)
        }

        function test_scannedLinkPairsWithItsComputer() {
            fixture.computerCode = "246810"
            startScanner()
            welcome.port = 1  // the link's port replaces whatever was set
            find("cameraScanner").detected("corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort
                                           + "&code=246810")
            compare(welcome.scanning, false)
            compare(welcome.scanHandled, true)
            compare(welcome.manualHost, "127.0.0.1")
            compare(welcome.port, fixture.serverPort)
            tryCompare(test, "pairedCount", 1)
            compare(fixture.lastPairCode, "246810")
        }

        function test_portThatIsNotANumberIs53117AndNoPortKeepsThePort() {
            startScanner()
            find("cameraScanner").detected("corvanta://pair?host=127.0.0.1&port=abc&code=111111")
            compare(welcome.port, 53117)
            compare(welcome.manualHost, "127.0.0.1")
            tryCompare(welcome, "submitting", false, 10000)  // nothing listens there

            fixture.computerCode = "222222"
            welcome.port = fixture.serverPort
            tap("scanButton")
            find("cameraScanner").detected("corvanta://pair?host=127.0.0.1&code=222222")
            compare(welcome.port, fixture.serverPort)
            tryCompare(test, "pairedCount", 1)
            compare(fixture.lastPairCode, "222222")
        }

        function test_bareSixDigitsGoToTheDiscoveredComputer() {
            fixture.computerCode = "135790"
            startScanner()
            find("cameraScanner").detected("135790")
            compare(welcome.scanning, false)
            compare(welcome.manualHost, "")
            tryCompare(test, "pairedCount", 1)
            compare(fixture.lastPairCode, "135790")
        }

        function test_withoutACameraTheScannerSaysSoAndTakesAPastedLink() {
            const face = startScanner()
            if (face.hasCamera)
                skip("this machine has a camera")
            verify(find("noCameraMessage").visible)
            fixture.computerCode = "975310"
            tap("pasteLinkButton")
            const field = findChild(Overlay.overlay, "pasteLinkField")
            tryCompare(field, "activeFocus", true)
            field.text = "  corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort + "&code=975310 "
            keyClick(Qt.Key_Return)
            tryCompare(test, "pairedCount", 1)
            compare(fixture.lastPairCode, "975310")
        }

        function test_pastedTextThatIsNoLinkSaysSo() {
            const face = startScanner()
            if (face.hasCamera)
                skip("this machine has a camera")
            tap("pasteLinkButton")
            const field = findChild(Overlay.overlay, "pasteLinkField")
            tryCompare(field, "activeFocus", true)
            field.text = "see you at 5"
            keyClick(Qt.Key_Return)
            tryCompare(test, "toasts", ["That is not a Corvanta pairing link."])
            compare(fixture.pairRequests, 0)
        }

        // A link's fingerprint must be the computer's: another machine at that address, even one that
        // knows the code, is refused before the phone says anything.
        function test_linkFingerprintMustBeTheComputers() {
            fixture.computerCode = "246810"
            const link = "corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort + "&code=246810&fp="
            fixture.handLink(link + "AAAAAAAAAAAAAAAAAAAAAA")
            tryCompare(test, "toasts", ["The computer at 127.0.0.1 could not prove it is the computer whose code "
                                        + "you scanned. Someone on this network may be pretending to be it; "
                                        + "nothing was sent."])
            compare(fixture.pairRequests, 0)
            compare(test.pairedCount, 0)
            fixture.handLink(link + fixture.computerFingerprint)
            tryCompare(test, "pairedCount", 1)
        }

        function test_linkHandedToTheProgramPairs() {
            fixture.computerCode = "314159"
            fixture.handLink("corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort + "&code=314159")
            tryCompare(test, "pairedCount", 1)
            compare(welcome.codeEntry, true)
            compare(fixture.lastPairCode, "314159")
            // Taken once: a later face finds nothing waiting.
            const again = createTemporaryObject(welcomeMaker, root, { store: fixture.store })
            compare(again.codeEntry, false)
        }

        function test_hostileLinkHandedToTheProgramIsRefused() {
            fixture.handLink("corvanta://pair?host=127.0.0.1&port=0&code=314159")
            tryCompare(test, "toasts", [welcome._refusedLinkText])
            wait(50)
            compare(fixture.pairRequests, 0)
        }

        // A port given by a pairing link belongs to that link's address: the dialog shows it, an
        // address typed without a port goes to 53117, and one typed with a port (in its field or after
        // the address) goes there.
        function test_portFollowsTheAddressItCameWith() {
            startScanner()
            fixture.computerCode = "999999"
            find("cameraScanner").detected("corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort
                                           + "&code=111111")
            tryCompare(welcome, "submitting", false, 10000)  // a wrong code
            compare(find("statusText").text, "Connecting manually to 127.0.0.1:" + fixture.serverPort)

            tap("manualIpButton")
            const dialog = find("manualIpDialog")
            const field = findChild(dialog.contentItem, "manualIpField")
            const portField = findChild(dialog.contentItem, "manualPortField")
            tryCompare(field, "activeFocus", true)
            compare(field.text, "127.0.0.1")
            compare(portField.text, String(fixture.serverPort))
            field.selectAll()
            for (const key of [Qt.Key_1, Qt.Key_0, Qt.Key_Period, Qt.Key_9])
                keyClick(key)
            keyClick(Qt.Key_Tab)
            tryCompare(portField, "activeFocus", true)
            portField.selectAll()
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(welcome.manualHost, "10.9")
            compare(welcome.port, 53117)
            compare(find("statusText").text, "Connecting manually to 10.9:53117")

            tap("manualIpButton")
            tryCompare(field, "activeFocus", true)
            compare(portField.text, "")  // the usual port is not written out
            field.text = "127.0.0.1:" + fixture.serverPort
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(welcome.manualHost, "127.0.0.1")
            compare(welcome.port, fixture.serverPort)
            for (const d of "999999")
                tap("key_" + d)
            tryCompare(test, "pairedCount", 1)
        }

        // Sets the clipboard through a text field of the test's own.
        function copyToClipboard(text) {
            const field = createTemporaryQmlObject("import QtQuick; TextInput {}", root)
            field.text = text
            field.selectAll()
            field.copy()
            field.destroy()
        }

        // The code entry takes a hardware keyboard: digits, Backspace, and a pasted code or link.
        function test_keyboardAndPaste_data() {
            return [
                { tag: "typed digits", typed: "13579", paste: "", pairs: false, code: "13579" },
                { tag: "typed, one taken back", typed: "1357\b", paste: "", pairs: false, code: "135" },
                { tag: "pasted code with a space", typed: "", paste: " 246 810 ", pairs: true, code: "" },
                { tag: "pasted link", typed: "", paste: "LINK", pairs: true, code: "" },
                { tag: "pasted words", typed: "", paste: "see you at 5", pairs: false, code: "",
                  toast: "Paste the six-digit code or a pairing link." },
            ]
        }
        function test_keyboardAndPaste(data) {
            fixture.setFoundMac("Desk", "127.0.0.1", fixture.serverPort)
            fixture.computerCode = "246810"
            openCodeEntry()
            tryCompare(find("codeEntryFace"), "activeFocus", true)
            for (const c of data.typed) {
                if (c === "\b")
                    keyClick(Qt.Key_Backspace)
                else
                    keyClick(c)
            }
            if (data.paste !== "") {
                copyToClipboard(data.paste === "LINK"
                                ? "corvanta://pair?host=127.0.0.1&port=" + fixture.serverPort + "&code=246810"
                                : data.paste)
                keyClick(Qt.Key_V, Qt.ControlModifier)
            }
            if (data.pairs) {
                tryCompare(test, "pairedCount", 1)
                compare(fixture.lastPairCode, "246810")
            } else {
                wait(50)
                compare(welcome.code, data.code)
                compare(test.pairedCount, 0)
            }
            compare(toasts, data.toast ? [data.toast] : [])
        }

        // Escape leaves the code entry, as its own back button does.
        function test_escapeLeavesTheCodeEntry() {
            openCodeEntry()
            tryCompare(find("codeEntryFace"), "activeFocus", true)
            keyClick("4")
            keyClick(Qt.Key_Escape)
            compare(welcome.codeEntry, false)
            compare(welcome.code, "")
        }

        function test_wakeButtonOnlyOnceAComputerIsKnown() {
            verify(!find("wakeButton").visible)
            fixture.setMacAddress("AA-BB-CC-DD-EE-FF")
            tryCompare(find("wakeButton"), "visible", true)
            waitForRendering(welcome)
            tap("wakeButton")
            compare(toasts, ["Sent Magic Packet to wake Computer!"])
            tryCompare(fixture, "wakePackets", 1)
        }
    }
}
