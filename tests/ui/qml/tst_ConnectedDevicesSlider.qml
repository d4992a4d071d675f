import QtQuick
import QtTest
import Corvanta
import CorvantaTest

Rectangle {
    id: scene
    width: 400
    height: 200
    color: "#15171C"

    MacStoreFixture { id: fixture }

    Component {
        id: sliderComponent
        ConnectedDevicesSlider { x: 20; y: 20; width: 200; store: fixture.store }
    }

    TestCase {
        name: "ConnectedDevicesSlider"
        when: fixture.ready
        width: scene.width
        height: scene.height

        function init() {
            fixture.setDevices([])
            fixture.setConnectionState("notPaired")
        }

        function texts(item, name) {
            const found = []
            const walk = function(node) {
                if (node.objectName === name && node.visible) found.push(node.text)
                for (let i = 0; i < node.children.length; ++i) walk(node.children[i])
            }
            walk(item)
            return found
        }
        function dots(slider) {
            const row = findChild(slider, "pageDots")
            const found = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].width === 5) found.push(row.children[i])
            }
            return found
        }

        function test_placeholderWithoutPhones() {
            const slider = createTemporaryObject(sliderComponent, scene)
            verify(findChild(slider, "placeholderEntry").visible)
            verify(!findChild(slider, "devicePager").visible)
            verify(!findChild(slider, "pageDots").visible)
            compare(texts(slider, "detailLine"), ["Phone · OS"])
            compare(texts(slider, "statusLabel"), ["Not connected"])
        }

        function test_onePagePerPhoneWithDots() {
            fixture.setDevices([{ name: "Pixel", model: "Pixel 8", os: "Android 14" },
                                { name: "iPad", model: "iPad Air", os: "iPadOS 17" },
                                { name: "Old phone" }])
            const slider = createTemporaryObject(sliderComponent, scene)
            const pager = findChild(slider, "devicePager")
            compare(pager.count, 3)
            verify(!findChild(slider, "placeholderEntry").visible)
            const shown = dots(slider)
            compare(shown.length, 3)
            compare(slider.page, 0)
            verify(Qt.colorEqual(shown[0].color, "white"))
            verify(!Qt.colorEqual(shown[1].color, "white"))

            // Swipe left by most of a page.
            mouseDrag(pager, 180, 28, -150, 0)
            tryCompare(slider, "page", 1)
            verify(Qt.colorEqual(shown[1].color, "white"))
            verify(!Qt.colorEqual(shown[0].color, "white"))

            // A phone that told nothing about itself.
            mouseDrag(pager, 180, 28, -150, 0)
            tryCompare(slider, "page", 2)
            tryCompare(pager, "moving", false)
            compare(pager.currentItem.subtitle, "Phone · OS")
            compare(pager.currentItem.title, "Old phone")
        }

        function test_oneDotlessPageForOnePhone() {
            fixture.setDevices([{ name: "", model: "Pixel 8", os: "Android 14" }])
            const slider = createTemporaryObject(sliderComponent, scene)
            verify(!findChild(slider, "pageDots").visible)
            const pager = findChild(slider, "devicePager")
            compare(pager.currentItem.title, "Phone")
            compare(pager.currentItem.subtitle, "Pixel 8 · Android 14")
        }

        // Every page shows the computer's one connection state.
        function test_statusFollowsTheConnection_data() {
            return [
                { tag: "connected", state: "connected", label: "Connected", color: "#22C55E" },
                { tag: "offline", state: "offline", label: "Not connected", color: "#EF4444" },
                { tag: "not paired", state: "notPaired", label: "Not connected", color: "#8A93A6" }
            ]
        }
        function test_statusFollowsTheConnection(data) {
            fixture.setDevices([{ name: "Pixel" }, { name: "iPad" }])
            const slider = createTemporaryObject(sliderComponent, scene)
            fixture.setConnectionState(data.state)
            const pager = findChild(slider, "devicePager")
            for (let i = 0; i < pager.count; ++i) {
                const page = pager.itemAtIndex(i)
                if (!page) continue
                compare(texts(page, "statusLabel"), [data.label])
            }
            verify(Qt.colorEqual(slider.statusColor, data.color))
        }
    }
}
