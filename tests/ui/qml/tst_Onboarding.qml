import QtQuick
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 900
    height: 720

    Component { id: macFixture; MacStoreFixture {} }
    Component { id: phoneFixture; StoreFixture {} }
    Component {
        id: onboardingComponent
        OnboardingSliderScreen { anchors.fill: parent }
    }
    Component { id: flagComponent; OnboardingState {} }
    Component {
        id: changelogComponent
        ChangelogSheet { width: 480; height: 600 }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "Onboarding"
        when: windowShown
        width: scene.width
        height: scene.height

        function readyStore(role) {
            const fixture = createTemporaryObject(role === "computer" ? macFixture : phoneFixture, scene)
            tryCompare(fixture, "ready", true, 10000)
            return fixture.store
        }
        function pressForward(onboarding) {
            mouseClick(findChild(onboarding, "forwardButton"))
        }

        // Both roles show the slides; the last one's button marks them seen in the store.
        function test_lastSlideFinishes_data() {
            return [{ tag: "computer", role: "computer" }, { tag: "phone", role: "phone" }]
        }
        function test_lastSlideFinishes(data) {
            const store = readyStore(data.role)
            const flag = createTemporaryObject(flagComponent, scene, { store: store })
            verify(!flag.seen)
            const onboarding = createTemporaryObject(onboardingComponent, scene, { store: store })
            const finished = createTemporaryObject(spyComponent, scene, { target: onboarding, signalName: "finished" })
            const label = findChild(onboarding, "getStartedLabel")

            pressForward(onboarding)
            tryCompare(onboarding, "page", 1)
            pressForward(onboarding)
            tryCompare(onboarding, "page", 2)
            verify(!label.visible)
            compare(finished.count, 0)
            pressForward(onboarding)
            tryCompare(onboarding, "page", 3)
            verify(label.visible)
            compare(label.text, "Get Started")
            verify(!flag.seen)

            pressForward(onboarding)
            compare(finished.count, 1)
            verify(flag.seen)
        }

        // A keyboard alone gets past the first start: Right and Return move on, Left goes back, and
        // Return on the last slide finishes; Right there does not.
        function test_keysMoveThroughTheSlides() {
            const store = readyStore("computer")
            const flag = createTemporaryObject(flagComponent, scene, { store: store })
            const onboarding = createTemporaryObject(onboardingComponent, scene, { store: store })
            const finished = createTemporaryObject(spyComponent, scene, { target: onboarding, signalName: "finished" })
            tryVerify(() => onboarding.activeFocus)
            keyClick(Qt.Key_Right)
            compare(onboarding.page, 1)
            keyClick(Qt.Key_Return)
            compare(onboarding.page, 2)
            keyClick(Qt.Key_Left)
            compare(onboarding.page, 1)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Enter)
            compare(onboarding.page, 3)
            keyClick(Qt.Key_Right)
            compare(onboarding.page, 3)
            compare(finished.count, 0)
            verify(!flag.seen)
            keyClick(Qt.Key_Return)
            compare(finished.count, 1)
            verify(flag.seen)
        }

        // Tab reaches the forward button, which shows the focus ring and is pressed by Space.
        function test_tabAndSpacePressTheForwardButton() {
            const store = readyStore("computer")
            const flag = createTemporaryObject(flagComponent, scene, { store: store })
            const onboarding = createTemporaryObject(onboardingComponent, scene, { store: store })
            const forward = findChild(onboarding, "forwardButton")
            const ring = findChild(forward, "focusRing")
            tryVerify(() => onboarding.activeFocus)
            verify(!ring.visible)
            keyClick(Qt.Key_Tab)
            verify(forward.activeFocus)
            verify(ring.visible)
            for (let i = 1; i <= 3; ++i) {
                keyClick(Qt.Key_Space)
                compare(onboarding.page, i)
            }
            verify(!flag.seen)
            keyClick(Qt.Key_Space)
            verify(flag.seen)
        }

        function test_swipingBackHidesGetStarted() {
            const store = readyStore("phone")
            const onboarding = createTemporaryObject(onboardingComponent, scene, { store: store })
            const pager = findChild(onboarding, "slidePager")
            for (let i = 1; i <= 3; ++i) {
                mouseDrag(pager, 700, 300, -500, 0)
                tryCompare(onboarding, "page", i)
            }
            verify(findChild(onboarding, "getStartedLabel").visible)
            mouseDrag(pager, 200, 300, 500, 0)
            tryCompare(onboarding, "page", 2)
            verify(!findChild(onboarding, "getStartedLabel").visible)
        }

        function test_releaseNotesNewestFirst() {
            const store = readyStore("phone")
            const sheet = createTemporaryObject(changelogComponent, scene, { store: store })
            const list = findChild(sheet, "releaseList")
            const versions = []
            const notes = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const release = list.itemAtIndex(i)
                verify(release, "release " + i)
                versions.push(findChild(release, "releaseVersion").text)
                let count = 0
                let dotted = 0
                for (let j = 0; j < release.children.length; ++j) {
                    const note = release.children[j]
                    if (note.objectName !== "releaseNote") continue
                    ++count
                    if (findChild(note, "noteDot").visible) ++dotted
                }
                notes.push(count)
                compare(dotted, count)
            }
            compare(versions, ["Version 1.0.0", "Version 1.0.0+9", "Version 1.0.0+8"])
            compare(notes, [4, 4, 3])
        }

        function test_releaseNotesCloseOnEscape() {
            const store = readyStore("phone")
            const sheet = createTemporaryObject(changelogComponent, scene, { store: store })
            const closes = createTemporaryObject(spyComponent, scene, { target: sheet, signalName: "closeRequested" })
            sheet.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(closes.count, 1)
        }
    }
}
