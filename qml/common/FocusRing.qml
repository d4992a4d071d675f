import QtQuick
import Corvanta

// The one keyboard-focus mark of the app's own controls: a 2 px accent outline just outside the
// control's shape. Place it inside the control and bind `shown` to its visual focus.
Rectangle {
    id: ring
    objectName: "focusRing"

    property bool shown: false
    // The corner radius of the control it surrounds.
    property real controlRadius: 8

    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: CV.theme.accent
    visible: shown
    z: 100
}
