import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Corvanta

// The phone as the computer's trackpad: a tilting surface that reads fingers by their number, the
// status of what they do, left and right buttons, and the phone's keyboard typing on the computer.
Rectangle {
    id: trackpad
    objectName: "trackpad"

    required property AppStore store
    // Anything with send(message): the link to the computer, or a test's recorder.
    property QtObject remoteInput: RemoteInputSender {
        store: trackpad.store
    }

    readonly property color accent: "#18D2C2"
    readonly property real tiltGain: 0.15
    readonly property real tiltStep: 0.02
    readonly property int springMs: 300

    property real tiltX: 0
    property real tiltY: 0
    property bool keyboardVisible: false
    readonly property bool ready: gestures.status === "Ready"
    readonly property alias gestures: gestures

    signal closeRequested()

    color: "#0F0F13"

    function _updateTilt(focal) {
        const cx = surface.width / 2
        const cy = surface.height / 2
        if (cx <= 0 || cy <= 0)
            return
        const wantX = -((focal.y - cy) / cy) * tiltGain
        const wantY = ((focal.x - cx) / cx) * tiltGain
        if (Math.abs(wantX - tiltX) <= tiltStep && Math.abs(wantY - tiltY) <= tiltStep)
            return
        spring.stop()
        pulseAnimation.stop()
        tiltX = wantX
        tiltY = wantY
    }

    function _setKeyboardVisible(visible) {
        keyboardVisible = visible
        if (visible)
            keyboard.forceActiveFocus()
        else
            keyboard.focus = false
    }

    TrackpadGestures {
        id: gestures
        onSend: message => trackpad.remoteInput.send(message)
        onImpact: strength => Feedback.impact(strength)
        onPulse: {
            spring.stop()
            pulseAnimation.restart()
        }
        onFocalPointChanged: if (pointerCount > 0) trackpad._updateTilt(focalPoint)
        onTouchEnded: spring.restart()
    }

    ParallelAnimation {
        id: spring
        NumberAnimation { target: trackpad; property: "tiltX"; to: 0; duration: trackpad.springMs; easing.type: Easing.OutBack }
        NumberAnimation { target: trackpad; property: "tiltY"; to: 0; duration: trackpad.springMs; easing.type: Easing.OutBack }
    }
    SequentialAnimation {
        id: pulseAnimation
        NumberAnimation {
            target: trackpad; property: "tiltX"; to: trackpad.tiltX + 0.1
            duration: trackpad.springMs; easing.type: Easing.OutElastic
        }
        NumberAnimation { target: trackpad; property: "tiltX"; to: 0; duration: trackpad.springMs; easing.type: Easing.OutQuad }
    }

    // Header: back, the title, the keyboard button and the status.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56

        AbstractButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            contentItem: Glyph { name: "arrow_back_ios_new_rounded"; size: 20; color: trackpad.accent }
            background: null
            onClicked: trackpad.closeRequested()
        }
        Row {
            anchors.left: backButton.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Glyph { name: "touch_app_rounded"; size: 22; color: trackpad.accent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Trackpad"
                color: "white"
                font.pixelSize: 18
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            AbstractButton {
                objectName: "keyboardButton"
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Glyph {
                    name: trackpad.keyboardVisible ? "keyboard_hide_rounded" : "keyboard_rounded"
                    size: 24
                    color: trackpad.keyboardVisible ? trackpad.accent : CV.alpha("white", 0.7)
                }
                background: null
                onClicked: trackpad._setKeyboardVisible(!trackpad.keyboardVisible)
            }
            Rectangle {
                objectName: "statusPill"
                anchors.verticalCenter: parent.verticalCenter
                width: statusText.implicitWidth + 24
                height: 28
                radius: 14
                color: trackpad.ready ? CV.alpha("white", 0.08) : CV.alpha(trackpad.accent, 0.18)
                border.width: 1
                border.color: trackpad.ready ? CV.alpha("white", 0.12) : CV.alpha(trackpad.accent, 0.5)
                Behavior on color { ColorAnimation { duration: 150 } }
                Text {
                    id: statusText
                    objectName: "statusText"
                    anchors.centerIn: parent
                    text: gestures.status
                    color: trackpad.ready ? CV.alpha("white", 0.6) : trackpad.accent
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    // The surface, tilted towards the fingers, with its shadow.
    Item {
        id: stage
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.visible ? buttons.top : parent.bottom
        anchors.margins: 16
        anchors.topMargin: 4

        // Drawn leaning by the tilt, in perspective.
        Item {
            anchors.fill: parent
            transform: [
                Rotation {
                    origin.x: stage.width / 2
                    origin.y: stage.height / 2
                    axis { x: 1; y: 0; z: 0 }
                    angle: trackpad.tiltX * 180 / Math.PI
                },
                Rotation {
                    origin.x: stage.width / 2
                    origin.y: stage.height / 2
                    axis { x: 0; y: 1; z: 0 }
                    angle: trackpad.tiltY * 180 / Math.PI
                }
            ]

            BoxShadow {
                anchors.fill: parent
                radius: 36
                color: CV.alpha("black", 0.45)
                blur: 30
                offsetX: -40 * trackpad.tiltY
                offsetY: 40 * trackpad.tiltX + 20
            }

            Rectangle {
                id: surface
                objectName: "trackpadSurface"
                anchors.fill: parent
                radius: 36
                color: "#1A1B22"
                border.width: 1
                border.color: CV.alpha("white", 0.08)
                clip: true

                PatternPainter {
                    anchors.fill: parent
                    patternIndex: 0
                    color: CV.alpha("white", 0.05)
                }

                // A light spot that leans with the surface.
                RadialGradient {
                    anchors.fill: parent
                    horizontalOffset: trackpad.tiltY / trackpad.tiltGain * width * 0.3
                    verticalOffset: -trackpad.tiltX / trackpad.tiltGain * height * 0.3
                    horizontalRadius: width * 0.8
                    verticalRadius: width * 0.8
                    gradient: Gradient {
                        GradientStop { position: 0; color: CV.alpha(trackpad.accent, 0.10) }
                        GradientStop { position: 0.5; color: CV.alpha(trackpad.accent, 0.03) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }

                Column {
                    anchors.centerIn: parent
                    spacing: 20

                    Glyph {
                        objectName: "surfaceGlyph"
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: gestures.pointerCount >= 3 ? "pan_tool_rounded"
                              : gestures.pointerCount === 2 ? "swipe_vertical_rounded" : "mouse_rounded"
                        size: 96
                        color: trackpad.ready ? CV.alpha("white", 0.12) : trackpad.accent
                        scale: gestures.pointerCount > 0 ? 0.9 : 1
                        Behavior on scale { NumberAnimation { duration: 150 } }
                        Behavior on color { ColorAnimation { duration: 150 } }
                    }
                    Text {
                        objectName: "helpText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: "1 Finger: Move & Tap\n2 Fingers: Scroll & Right Click\n3 Fingers: Swipe Up for Windows, Down for Desktop\n3 Fingers: Pinch to Lock"
                        color: CV.theme.secondaryText
                        font.pixelSize: 13
                        lineHeight: 1.5
                    }
                }
            }
        }

        // Fingers are read on the untilted surface, so the tilt they cause does not move them.
        MultiPointTouchArea {
            objectName: "touchArea"
            anchors.fill: parent
            maximumTouchPoints: 10
            onTouchUpdated: points => gestures.trackPoints(points)
            // The system took the touch over: it was no tap, and it stops here.
            onCanceled: {
                gestures.cancel()
                spring.restart()
            }
        }
        WheelHandler {
            target: null
            onWheel: event => gestures.wheel(event.angleDelta.y)
        }
        // A secondary-button click on the surface is a right click.
        TapHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            acceptedButtons: Qt.RightButton
            onTapped: gestures.secondaryClick()
        }
    }

    // The buttons, while the keyboard leaves room for them.
    Row {
        id: buttons
        visible: !trackpad.keyboardVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: 64
        spacing: 12

        Repeater {
            model: [
                { name: "leftButton", label: "L E F T" },
                { name: "rightButton", label: "R I G H T" }
            ]
            delegate: AbstractButton {
                required property var modelData
                objectName: modelData.name
                width: (buttons.width - buttons.spacing) / 2
                height: buttons.height
                background: Rectangle {
                    radius: 20
                    color: parent.pressed ? CV.alpha(trackpad.accent, 0.2) : CV.alpha("white", 0.06)
                    border.width: 1
                    border.color: CV.alpha("white", 0.1)
                }
                contentItem: Text {
                    text: modelData.label
                    color: CV.alpha("white", 0.8)
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: modelData.name === "leftButton" ? gestures.primaryClick() : gestures.secondaryClick()
            }
        }
    }

    // While the keyboard is up: the keys a phone keyboard lacks, sent as they are tapped.
    Row {
        id: keysBar
        objectName: "keysBar"
        visible: trackpad.keyboardVisible
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        height: 48
        spacing: 8

        Repeater {
            model: [
                { key: "escape", label: "Esc", glyph: "" },
                { key: "arrow_left", label: "", glyph: "keyboard_arrow_left" },
                { key: "arrow_up", label: "", glyph: "keyboard_arrow_up" },
                { key: "arrow_down", label: "", glyph: "keyboard_arrow_down" },
                { key: "arrow_right", label: "", glyph: "keyboard_arrow_right" }
            ]
            delegate: AbstractButton {
                required property var modelData
                objectName: "key_" + modelData.key
                width: modelData.label !== "" ? 64 : 52
                height: keysBar.height
                background: Rectangle {
                    radius: 14
                    color: parent.pressed ? CV.alpha(trackpad.accent, 0.2) : CV.alpha("white", 0.08)
                    border.width: 1
                    border.color: CV.alpha("white", 0.12)
                }
                contentItem: Item {
                    Text {
                        anchors.centerIn: parent
                        visible: modelData.label !== ""
                        text: modelData.label
                        color: CV.alpha("white", 0.85)
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                    Glyph {
                        anchors.centerIn: parent
                        visible: modelData.glyph !== ""
                        name: modelData.glyph
                        size: 24
                        color: CV.alpha("white", 0.85)
                    }
                }
                // The field keeps the keyboard up.
                focusPolicy: Qt.NoFocus
                onClicked: trackpad.remoteInput.send({"type": "remoteShortcut", "shortcut": modelData.key})
            }
        }
    }

    NativeKeyboard {
        id: keyboard
        remoteInput: trackpad.remoteInput
        anchors.left: parent.left
        anchors.bottom: parent.bottom
    }

    Component.onDestruction: {
        gestures.cancel()
        spring.stop()
        pulseAnimation.stop()
    }
}
