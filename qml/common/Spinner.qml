import QtQuick
import Corvanta

// An indeterminate circular progress indicator that turns only while it is shown.
Item {
    id: spinner

    property color color: "white"
    property real strokeWidth: 4

    implicitWidth: 36
    implicitHeight: 36

    ArcItem {
        anchors.fill: parent
        color: spinner.color
        strokeWidth: spinner.strokeWidth
        span: 270

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
