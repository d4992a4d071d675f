import QtQuick
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 300
    height: 300

    StoreFixture { id: fixture }

    Component {
        id: iconView
        MacAppIcon {
            size: 64
            store: fixture.store
            fallback: Component {
                Glyph { objectName: "fallbackGlyph"; name: "apps"; size: 32 }
            }
        }
    }

    TestCase {
        name: "MacAppIcon"
        when: fixture.ready

        function make(path) {
            const view = createTemporaryObject(iconView, scene, { appPath: path })
            verify(view)
            return view
        }

        function showsFallback(view) {
            const fallback = findChild(view, "appIconFallback")
            return fallback.active && fallback.item !== null && !findChild(view, "appIconImage").visible
        }

        function test_waitsWithASpinnerThenShowsTheIcon() {
            fixture.scriptIcon("C:/Apps/Editor.exe", "bytes")
            fixture.holdIcons(true)
            const view = make("C:/Apps/Editor.exe")
            verify(view.loading)
            verify(findChild(view, "appIconSpinner").visible)
            tryCompare(fixture, "ready", true)
            tryVerify(function() { return fixture.requestsFor("C:/Apps/Editor.exe") === 1 })
            fixture.holdIcons(false)
            fixture.releaseIcons()
            tryCompare(view, "loading", false)
            const image = findChild(view, "appIconImage")
            tryCompare(image, "status", Image.Ready)
            verify(image.visible)
            compare(image.width, 64)
            verify(!findChild(view, "appIconSpinner").visible)
            verify(!findChild(view, "appIconFallback").active)
        }

        function test_fallbackWhenThereIsNoPicture_data() {
            return [
                { tag: "no icon", path: "C:/Apps/NoIcon.exe", mode: "none" },
                { tag: "lookup failed", path: "C:/Apps/Broken.exe", mode: "fail" },
                { tag: "bytes that are no picture", path: "C:/Apps/Garbage.exe", mode: "garbage" },
            ]
        }
        function test_fallbackWhenThereIsNoPicture(data) {
            fixture.scriptIcon(data.path, data.mode)
            const first = make(data.path)
            tryVerify(function() { return showsFallback(first) })
            compare(fixture.requestsFor(data.path), 1)

            // A second view of the same application remembers the outcome: the fallback shows
            // as soon as it resolves, and nothing is asked again.
            const second = make(data.path)
            tryCompare(second, "loading", false)
            verify(showsFallback(second))
            compare(fixture.requestsFor(data.path), 1)
        }
    }
}
