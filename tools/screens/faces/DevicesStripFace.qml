import QtQuick
import Corvanta

// The sidebar's phone card holding the paired-phone strip, once on each page.
Rectangle {
    id: face

    required property AppStore store

    color: "#0B0B0F"

    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function prepare() {
        find(second, "devicePager").currentIndex = 1  // the second card shows the second phone
        return 600
    }

    component Card: Rectangle {
        property alias strip: strip
        width: 228
        height: strip.implicitHeight + 24
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.05)
        border.color: Qt.rgba(1, 1, 1, 0.08)

        Glyph {
            x: 12
            y: 14
            name: "smartphone"
            size: 22
            color: "#18D2C2"
        }
        ConnectedDevicesSlider {
            id: strip
            x: 44
            y: 12
            width: parent.width - 56
            store: face.store
        }
    }

    Column {
        x: 16
        y: 16
        spacing: 16

        Card {}
        Card { id: second }
    }
}
