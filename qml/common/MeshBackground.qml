import QtQuick
import Corvanta

// The slowly drifting glow behind the phone's screens: three soft circles on a dark fill. The
// drift runs only while the background is on a visible, unminimised window.
Rectangle {
    id: mesh

    // 0 → 1 → 0 over 20 s each way, forever.
    property real phase: 0
    readonly property real angle: phase * Math.PI
    readonly property real sigma: 80
    readonly property real margin: 3 * sigma  // the glow around each circle's own square
    readonly property bool animating: visible && Window.window !== null
                                      && Window.visibility !== Window.Minimized
                                      && Window.visibility !== Window.Hidden
    property real _elapsed: 0
    property real _lastTick: 0

    color: "#0F0F13"
    clip: true

    // The circles drift at most about 30 pixels a second under an 80-pixel blur, so 15 steps a
    // second look as smooth as a frame each and cost a quarter of the drawing.
    Timer {
        interval: 66
        repeat: true
        running: mesh.animating
        onRunningChanged: mesh._lastTick = Date.now()
        onTriggered: {
            const now = Date.now()
            mesh._elapsed += now - mesh._lastTick
            mesh._lastTick = now
            const cycle = (mesh._elapsed / 20000) % 2
            mesh.phase = cycle <= 1 ? cycle : 2 - cycle
        }
    }

    SoftCircle {
        diameter: 300
        sigma: mesh.sigma
        color: CV.alpha("#18D2C2", 0.15)
        width: diameter + 2 * mesh.margin
        height: width
        x: 0.1 * mesh.width + 50 * Math.cos(2 * mesh.angle) - mesh.margin
        y: 0.1 * mesh.height + 100 * Math.sin(2 * mesh.angle) - mesh.margin
    }
    SoftCircle {
        diameter: 350
        sigma: mesh.sigma
        color: CV.alpha("#6B4EE6", 0.12)
        width: diameter + 2 * mesh.margin
        height: width
        // Placed by its right and bottom edges.
        x: mesh.width - (0.1 * mesh.width + 60 * Math.sin(2 * mesh.angle)) - diameter - mesh.margin
        y: mesh.height - (0.1 * mesh.height + 80 * Math.cos(2 * mesh.angle)) - diameter - mesh.margin
    }
    SoftCircle {
        diameter: 250
        sigma: mesh.sigma
        color: CV.alpha("#E64E8D", 0.08)
        width: diameter + 2 * mesh.margin
        height: width
        x: mesh.width - (0.3 * mesh.width - 100 * Math.cos(mesh.angle)) - diameter - mesh.margin
        y: 0.4 * mesh.height + 150 * Math.sin(mesh.angle) - mesh.margin
    }
}
