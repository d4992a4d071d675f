import QtQuick
import Corvanta

// A 6 × 6 status dot with a soft halo of its own colour.
Item {
    id: dot

    property color color: "white"

    implicitWidth: 6
    implicitHeight: 6

    Rectangle {
        anchors.centerIn: parent
        width: parent.width + 6
        height: width
        radius: width / 2
        color: CV.alpha(dot.color, 0.35)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: dot.color
    }
}
