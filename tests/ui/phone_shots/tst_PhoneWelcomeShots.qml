import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// Pictures of the phone's pairing faces for people to look at, not a test of behaviour. Run by
// hand (see the README): tst_qml_phone -input tests/ui/phone_shots, with CORVANTA_SHOTS set to the
// folder the PNGs go to.
Item {
    id: root
    width: 390
    height: 844

    MeshBackground {
        anchors.fill: parent
    }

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
        name: "PhoneWelcomeShots"
        when: windowShown

        function shoot(item, name) {
            waitForRendering(item)
            verify(shotsFolder !== "", "set CORVANTA_SHOTS to the folder for the pictures")
            verify(grabImage(root).save(shotsFolder + "/" + name + ".png"))
        }

        function test_faces() {
            const fixture = createTemporaryObject(fixtureMaker, root)
            fixture.setMacAddress("AA:BB:CC:DD:EE:FF")
            const welcome = createTemporaryObject(welcomeMaker, root, { store: fixture.store })
            wait(1400)  // the entrance
            shoot(welcome, "phone-welcome")

            fixture.setFoundMac("DESK-7", "192.168.1.20")
            mouseClick(findChild(welcome, "pairButton"))
            for (const d of "482")
                mouseClick(findChild(welcome, "key_" + d))
            shoot(welcome, "phone-code-entry-half-typed")

            mouseClick(findChild(welcome, "scanButton"))
            tryCompare(welcome, "scanning", true)
            wait(100)
            shoot(welcome, "phone-scanner-no-camera")
        }
    }
}
