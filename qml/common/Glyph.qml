import QtQuick
import Corvanta

// One glyph of the icon font, in a square of its size, named as in the icon set
// ("play_arrow_rounded"; styles the font lacks are drawn in its regular style).
Text {
    id: glyph

    property string name
    property real size: 24

    width: size
    height: size
    text: CV.ligature(name)
    font.family: CV.glyphFamily
    font.pixelSize: Math.max(1, size)
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
