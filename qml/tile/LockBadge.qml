import QtQuick
import Corvanta

// Marks a tile that asks before it runs.
Rectangle {
    width: 18
    height: 18
    radius: 9
    color: CV.alpha("white", 0.1)

    Glyph {
        anchors.centerIn: parent
        name: "lock"
        size: 11
        color: CV.alpha("white", 0.7)
    }
}
