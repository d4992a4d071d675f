import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// Pictures of the screen viewer in each of its states, for people to look at, not a test: run by
// hand as the phone shots are (see tst_PhoneShots.qml).
Item {
    id: scene
    width: 390
    height: 844

    Component { id: fixtureComponent; PhoneShellFixture {} }
    Component { id: viewerComponent; ScreenShareView { anchors.fill: parent } }

    TestCase {
        name: "ScreenShareShots"
        when: windowShown

        property var fixture: null
        property var viewer: null
        readonly property string folder: fixtureComponent.createObject(null).shotsFolder()

        function shot(name) {
            wait(400)
            grabImage(scene).save(folder + "/screen-share-" + name + ".png")
        }

        function test_shots() {
            fixture = createTemporaryObject(fixtureComponent, scene)
            verify(fixture.pairWithStreamingCompanion())
            viewer = createTemporaryObject(viewerComponent, scene, { store: fixture.store, device: fixture.device })
            shot("connecting")
            verify(fixture.setCompanionSharing(true))
            tryVerify(() => viewer.stream.hasFrame, 10000)
            tryVerify(() => viewer.stream.fps > 0, 5000)
            shot("live")
            mouseClick(findChild(viewer, "zoomArea"), 200, 420)
            wait(100)
            grabImage(scene).save(folder + "/screen-share-ripple.png")
            viewer._zoomIn()
            viewer._zoomIn()
            mouseClick(findChild(viewer, "controlPill"))
            shot("zoomed-view-only")
            viewer._toggleLandscape()
            shot("landscape")
            viewer._toggleLandscape()

            verify(fixture.setCompanionSharing(false))
            tryVerify(() => viewer.stream.failed, 10000)
            shot("failed")
            mouseClick(findChild(viewer, "reconnectButton"))
            shot("reconnecting")
        }
    }
}
