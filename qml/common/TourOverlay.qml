import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Corvanta

// A guided tour over a screen: it dims everything but one target at a time, with a bubble that
// explains it, and steps through the targets with "Next" (Return, →) until "Done", or stops at
// "Skip" (Escape). Place it over the whole screen; it takes every click while it runs.
//
//   targets: [{ item: card, text: "…" }, …] — targets that are missing or hidden are passed over.
Item {
    id: tour

    property var targets: []
    readonly property bool running: step >= 0
    property int step: -1
    // The space left around a target inside its highlight.
    property real margin: 8

    signal finished()

    readonly property var shownTargets: targets.filter(t => t && t.item && t.item.visible)
    readonly property var current: running && step < shownTargets.length ? shownTargets[step] : null
    readonly property rect hole: current ? holeFor(current.item) : Qt.rect(width / 2, height / 2, 0, 0)

    function holeFor(item) {
        const r = item.mapToItem(tour, 0, 0, item.width, item.height)
        return Qt.rect(r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin)
    }

    function start() {
        if (shownTargets.length === 0) {
            finished()
            return
        }
        step = 0
        forceActiveFocus()
    }

    function next() {
        if (!running)
            return
        if (step + 1 < shownTargets.length)
            ++step
        else
            stop()
    }

    function stop() {
        if (!running)
            return
        step = -1
        finished()
    }

    visible: running
    z: 1000
    focus: running

    Keys.onEscapePressed: stop()
    Keys.onReturnPressed: next()
    Keys.onEnterPressed: next()
    Keys.onRightPressed: next()

    // Takes every click and wheel turn: the screen under the tour stays still.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    // The dimmed screen with a rounded hole over the target; the hole glides from one to the next.
    Shape {
        id: dim
        objectName: "tourDim"
        anchors.fill: parent

        property real hx: tour.hole.x
        property real hy: tour.hole.y
        property real hw: tour.hole.width
        property real hh: tour.hole.height
        readonly property real r: Math.min(12, hw / 2, hh / 2)
        Behavior on hx { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on hy { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on hw { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on hh { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

        ShapePath {
            fillRule: ShapePath.OddEvenFill
            fillColor: CV.alpha("black", 0.62)
            strokeWidth: -1
            startX: 0; startY: 0
            PathLine { x: dim.width; y: 0 }
            PathLine { x: dim.width; y: dim.height }
            PathLine { x: 0; y: dim.height }
            PathLine { x: 0; y: 0 }
            PathMove { x: dim.hx + dim.r; y: dim.hy }
            PathLine { x: dim.hx + dim.hw - dim.r; y: dim.hy }
            PathArc { x: dim.hx + dim.hw; y: dim.hy + dim.r; radiusX: dim.r; radiusY: dim.r }
            PathLine { x: dim.hx + dim.hw; y: dim.hy + dim.hh - dim.r }
            PathArc { x: dim.hx + dim.hw - dim.r; y: dim.hy + dim.hh; radiusX: dim.r; radiusY: dim.r }
            PathLine { x: dim.hx + dim.r; y: dim.hy + dim.hh }
            PathArc { x: dim.hx; y: dim.hy + dim.hh - dim.r; radiusX: dim.r; radiusY: dim.r }
            PathLine { x: dim.hx; y: dim.hy + dim.r }
            PathArc { x: dim.hx + dim.r; y: dim.hy; radiusX: dim.r; radiusY: dim.r }
        }
    }

    Rectangle {
        objectName: "tourHighlight"
        x: dim.hx
        y: dim.hy
        width: dim.hw
        height: dim.hh
        radius: dim.r
        color: "transparent"
        border.color: CV.theme.accent
        border.width: 2
    }

    Rectangle {
        id: bubble
        objectName: "tourBubble"

        readonly property real gap: 12
        readonly property bool below: dim.hy + dim.hh + gap + height <= tour.height - 8

        width: Math.min(320, tour.width - 32)
        height: bubbleColumn.implicitHeight + 32
        x: Math.max(16, Math.min(dim.hx, tour.width - width - 16))
        y: below ? dim.hy + dim.hh + gap : Math.max(16, dim.hy - gap - height)
        radius: 14
        color: "white"
        Material.theme: Material.Light

        Column {
            id: bubbleColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Label {
                objectName: "tourText"
                width: parent.width
                text: tour.current ? tour.current.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#111318"
                font.pixelSize: 14
            }

            Item {
                width: parent.width
                height: nextButton.implicitHeight

                Label {
                    objectName: "tourStep"
                    anchors.verticalCenter: parent.verticalCenter
                    text: (tour.step + 1) + " of " + tour.shownTargets.length
                    color: "#6B7280"
                    font.pixelSize: 12
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8

                    Button {
                        objectName: "tourSkip"
                        text: "Skip"
                        flat: true
                        Material.foreground: "#374151"
                        visible: tour.step + 1 < tour.shownTargets.length
                        onClicked: tour.stop()
                    }
                    AccentButton {
                        id: nextButton
                        objectName: "tourNext"
                        text: tour.step + 1 < tour.shownTargets.length ? "Next" : "Done"
                        onClicked: tour.next()
                    }
                }
            }
        }
    }
}
