import QtQuick
import Corvanta

// One block of the tile editor: a glass card around its content, with 12 of space below.
Item {
    id: block

    default property alias content: inner.data
    property real padding: 14

    width: parent ? parent.width : 0
    implicitHeight: inner.childrenRect.height + 2 * padding + 12

    GlassCard {
        width: parent.width
        height: parent.height - 12
    }
    Item {
        id: inner
        x: block.padding
        y: block.padding
        width: block.width - 2 * block.padding
        height: childrenRect.height
    }
}
