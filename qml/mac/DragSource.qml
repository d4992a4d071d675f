import QtQuick
import Corvanta

// Makes what it covers draggable: past a few pixels of movement the proxy (an item in `dragLayer`
// with a Drag attached, whose source carries the payload) follows the pointer with its hot spot
// under it, and a release drops it. A press released without moving counts as a tap.
MouseArea {
    id: source

    required property Item proxy
    required property Item dragLayer
    property real threshold: 6

    readonly property bool dragging: internal.dragging

    signal tapped()

    QtObject {
        id: internal
        property bool dragging: false
        property point pressed
    }

    function follow(mouse) {
        const p = mapToItem(dragLayer, mouse.x, mouse.y)
        proxy.x = p.x - proxy.Drag.hotSpot.x
        proxy.y = p.y - proxy.Drag.hotSpot.y
    }

    acceptedButtons: Qt.LeftButton
    preventStealing: true

    onPressed: mouse => internal.pressed = Qt.point(mouse.x, mouse.y)
    onPositionChanged: mouse => {
        if (!internal.dragging) {
            if (Math.hypot(mouse.x - internal.pressed.x, mouse.y - internal.pressed.y) < threshold)
                return
            follow(mouse)
            internal.dragging = true
        }
        follow(mouse)
    }
    onReleased: {
        if (internal.dragging) {
            proxy.Drag.drop()
            internal.dragging = false
        } else {
            tapped()
        }
    }
    onCanceled: {
        if (internal.dragging)
            proxy.Drag.cancel()
        internal.dragging = false
    }
}
