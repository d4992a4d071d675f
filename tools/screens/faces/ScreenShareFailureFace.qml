import QtQuick
import Corvanta

// The screen-share panel after a start that the system refused.
Rectangle {
    id: face

    required property AppStore store

    color: "#111216"

    function prepare() {
        panel.showFailure("ScreenCaptureException(PERMISSION_DENIED): capture refused")
        return 700
    }

    ScreenSharePanel {
        id: panel
        x: 16
        y: 16
        width: 228
        store: face.store
    }
}
