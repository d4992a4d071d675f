import QtQuick
import QtQuick.Templates as T
import Corvanta

// A glyph that can be tapped, with a touch area of at least 44 × 44.
T.AbstractButton {
    id: button

    property string glyph
    property real glyphSize: 24
    property color color: "white"

    implicitWidth: 44
    implicitHeight: 44
    opacity: down ? 0.6 : 1
    contentItem: Glyph {
        name: button.glyph
        size: button.glyphSize
        color: button.color
    }
}
