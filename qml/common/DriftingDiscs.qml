import QtQuick
import Corvanta

// Two large soft discs drifting slowly over black under a dark veil: the backdrop of the welcome
// screen and the first-run slides. The first disc is placed by its left and top edges, the second
// by its right and bottom edges, each edge at amplitude · cos or sin(π·v) + offset, with v running
// 0 → 1 → 0 over `period` milliseconds each way. The drift runs only while the window is shown and
// someone is using it; otherwise it holds where it is.
Rectangle {
    id: backdrop

    property real period: 20000
    property real sigma: 100
    property real veil: 0.4

    property color firstColor: "white"
    property real firstDiameter: 400
    property real firstLeftAmplitude: 0   // · cos
    property real firstLeftOffset: 0
    property real firstTopAmplitude: 0    // · sin
    property real firstTopOffset: 0

    property color secondColor: "white"
    property real secondDiameter: 400
    property real secondRightAmplitude: 0   // · sin
    property real secondRightOffset: 0
    property real secondBottomAmplitude: 0  // · cos
    property real secondBottomOffset: 0

    property real phase: 0
    readonly property real angle: phase * Math.PI
    readonly property real margin: 3 * sigma  // the glow around each disc's own square
    readonly property bool animating: visible && Window.window !== null
                                      && Window.visibility !== Window.Minimized
                                      && Window.visibility !== Window.Hidden
                                      && UserActivity.lively
    property real _elapsed: 0
    property real _lastTick: 0

    color: "black"
    clip: true

    // The discs move a few pixels a second under a wide blur: 15 steps a second look smooth and
    // cost a quarter of drawing every frame.
    Timer {
        interval: 66
        repeat: true
        running: backdrop.animating
        onRunningChanged: backdrop._lastTick = Date.now()
        onTriggered: {
            const now = Date.now()
            backdrop._elapsed += now - backdrop._lastTick
            backdrop._lastTick = now
            const cycle = (backdrop._elapsed / backdrop.period) % 2
            backdrop.phase = cycle <= 1 ? cycle : 2 - cycle
        }
    }

    SoftCircle {
        diameter: backdrop.firstDiameter
        sigma: backdrop.sigma
        color: backdrop.firstColor
        width: diameter + 2 * backdrop.margin
        height: width
        x: backdrop.firstLeftAmplitude * Math.cos(backdrop.angle) + backdrop.firstLeftOffset - backdrop.margin
        y: backdrop.firstTopAmplitude * Math.sin(backdrop.angle) + backdrop.firstTopOffset - backdrop.margin
    }
    SoftCircle {
        diameter: backdrop.secondDiameter
        sigma: backdrop.sigma
        color: backdrop.secondColor
        width: diameter + 2 * backdrop.margin
        height: width
        x: backdrop.width - (backdrop.secondRightAmplitude * Math.sin(backdrop.angle)
                             + backdrop.secondRightOffset) - diameter - backdrop.margin
        y: backdrop.height - (backdrop.secondBottomAmplitude * Math.cos(backdrop.angle)
                              + backdrop.secondBottomOffset) - diameter - backdrop.margin
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, backdrop.veil)
    }
}
