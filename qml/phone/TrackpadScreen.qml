import QtQuick
import Corvanta

// Stand-in for the trackpad until it lands: a full screen with a way back.
Rectangle {
    id: trackpad
    objectName: "trackpad"

    required property AppStore store

    signal closeRequested()

    color: "#0F0F13"

    CVAppBar {
        width: parent.width
        label: "Trackpad"
        onBack: trackpad.closeRequested()
    }
}
