import QtQuick
import Corvanta

// The sidebar's screen-share panel between its two dividers.
Rectangle {
    id: face

    required property AppStore store

    color: "#111216"

    Column {
        x: 16
        y: 16
        width: 228
        spacing: 12

        Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.08) }
        ScreenSharePanel {
            width: parent.width
            store: face.store
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.08) }
    }
}
