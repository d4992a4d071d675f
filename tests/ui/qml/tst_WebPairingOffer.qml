import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// The switch for a phone without the app, on both pairing screens: it shows the web page's address
// with the code in place of the app's QR code, and gives way to the expired notice.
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

    TestCase {
        name: "WebPairingOffer"
        when: fixture.ready
        width: scene.width
        height: scene.height

        function init() {
            fixture.clearCode()
            fixture.setDevices([])
            fixture.setConnectionState("notPaired")
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function test_switchShowsTheWebAddress_data() {
            return [{ tag: "welcome", component: welcomeComponent }, { tag: "dialog", component: dialogComponent }]
        }
        function test_switchShowsTheWebAddress(data) {
            fixture.setCodeExpiringIn(60000)
            const view = createTemporaryObject(data.component, scene)
            verify(view)
            tryVerify(function() { return fixture.currentCode() !== "" })
            const appQr = part(view, "qrCode")
            const webQr = part(view, "webQrCode")
            const toggle = part(view, "webPairingSwitch")
            waitForRendering(view)
            verify(appQr.visible)
            verify(!webQr.visible)

            mouseClick(toggle)
            tryVerify(function() { return webQr.visible })
            verify(!appQr.visible, "the web code takes the app code's place")
            compare(webQr.text, "http://192.168.1.20:" + fixture.serverPort() + "/app/#code=" + fixture.currentCode()
                    + "&fp=" + fixture.fingerprint())

            // An expired code shows its notice, not a stale address.
            fixture.setCodeExpiringIn(-1000)
            tryVerify(function() { return !webQr.visible })
            tryVerify(function() { return part(view, "expiredNotice").visible })

            mouseClick(toggle)
            fixture.setCodeExpiringIn(60000)
            tryVerify(function() { return appQr.visible })
            verify(!webQr.visible)
        }
    }
}
