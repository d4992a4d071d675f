import QtQuick
import Corvanta

// The trackpad: at rest, with two fingers scrolling near a corner and the keyboard up, with three
// fingers down, or with the text dialog of the screen viewer over it.
Item {
    id: face

    required property AppStore store
    property string scene: ""

    component Finger: QtObject {
        property int pointId
        property real x
        property real y
        property bool pressed: true
    }
    Finger { id: first; pointId: 1; x: 260; y: 470 }
    Finger { id: second; pointId: 2; x: 300; y: 500 }
    Finger { id: third; pointId: 3; x: 120; y: 200 }

    function prepare() {
        if (scene === "scrolling") {
            trackpad._setKeyboardVisible(true)
            trackpad.gestures.trackPoints([first, second])
        } else if (scene === "threeFingers") {
            trackpad.gestures.trackPoints([first, second, third])
        } else if (scene === "textDialog") {
            dialog.open()
        }
        return 600
    }

    Rectangle { anchors.fill: parent; color: "black" }
    TrackpadScreen {
        id: trackpad
        anchors.fill: parent
        anchors.topMargin: 44  // the phone's status bar
        store: face.store
    }
    KeyboardInputDialog {
        id: dialog
        remoteInput: QtObject { function send(message) {} }
    }
}
