import QtQuick
import Corvanta

// Stand-in for the screen viewer until it lands: a full screen with a way back.
Rectangle {
    id: viewer
    objectName: "screenShareView"

    required property AppStore store

    signal closeRequested()

    color: "black"

    CVAppBar {
        width: parent.width
        label: "PC/Mac Screen"
        onBack: viewer.closeRequested()
    }
}
