import QtQuick
import Corvanta

// Marks a tile that asks before it runs.
Rectangle {
    width: TileLook.sizes.lockSize
    height: width
    radius: width / 2
    color: CV.alpha("white", 0.1)

    Glyph {
        anchors.centerIn: parent
        name: "lock"
        size: TileLook.sizes.lockGlyph
        color: CV.alpha("white", 0.7)
    }
}
