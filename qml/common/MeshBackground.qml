import QtQuick
import Corvanta

// The slowly drifting glow behind the phone's screens: three soft circles on a dark fill. The
// drift runs only while the background is on a visible, unminimised window that someone is using;
// otherwise it holds where it is.
MeshGlow {
    id: mesh

    readonly property bool animating: visible && Window.window !== null
                                      && Window.visibility !== Window.Minimized
                                      && Window.visibility !== Window.Hidden
                                      && UserActivity.lively
    property real _elapsed: 0
    property real _lastTick: 0

    fill: "#0F0F13"
    clip: true

    // The circles drift at most about 30 pixels a second under an 80-pixel blur: a step of 8 pixels
    // changes no pixel by more than about one level of colour, so 4 steps a second look as smooth as 60.
    // Each step repaints the whole window, which is what an idle phone spends its time on.
    Timer {
        interval: 250
        repeat: true
        running: mesh.animating
        onRunningChanged: mesh._lastTick = Date.now()
        onTriggered: {
            const now = Date.now()
            mesh._elapsed += now - mesh._lastTick
            mesh._lastTick = now
            // 0 → 1 → 0 over 20 s each way, forever.
            const cycle = (mesh._elapsed / 20000) % 2
            mesh.phase = cycle <= 1 ? cycle : 2 - cycle
        }
    }
}
