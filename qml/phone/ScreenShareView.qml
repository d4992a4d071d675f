import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import Corvanta

// The computer's screen, full screen: the newest frame of its stream in a zoomable, pannable area
// with the frame rate; while control is on, a tap clicks and a long press right-clicks at that point
// of the computer's screen. The bar over it goes back, turns the view, zooms, types and switches
// control. Every failure ends in a text and "Reconnect"; nothing retries by itself.
Rectangle {
    id: viewer
    objectName: "screenShareView"

    required property AppStore store
    // Haptics and the orientation lock; none in a bare test.
    property PhoneDevice device: null

    signal closeRequested()

    property bool controlEnabled: true
    property bool landscape: false
    // A window that cannot turn (a desktop) stays portrait: the view turns its own content instead.
    readonly property bool turnsItself: landscape && width < height
    readonly property color accent: "#18D2C2"

    readonly property alias stream: stream
    readonly property alias picture: picture
    readonly property alias zoom: content.scale

    color: "black"

    ScreenStream {
        id: stream
        store: viewer.store
        // Frames are decoded no larger than they are shown; zooming in asks for more pixels.
        displayWidth: Math.ceil(picture.width * content.scale * Screen.devicePixelRatio)
    }

    // Types a whole text on the computer in one "remoteText".
    KeyboardInputDialog {
        id: keyboardDialog
        remoteInput: RemoteInputSender {
            store: viewer.store
        }
    }

    Component.onCompleted: {
        if (device)
            device.lockPortraitUp()
    }
    Component.onDestruction: {
        if (device)
            device.allowAllOrientations()
    }

    function _back() {
        stream.stopSharing()
        closeRequested()
    }

    function _reconnect() {
        stream.reconnect()
    }

    // Zooms about the middle of the view, so what is looked at stays in view.
    function _zoomBy(factor) {
        const cx = zoomArea.width / 2
        const cy = zoomArea.height / 2
        content.x = cx - (cx - content.x) * factor
        content.y = cy - (cy - content.y) * factor
        content.scale *= factor
    }
    function _zoomIn() { _zoomBy(1.5) }
    function _zoomOut() { _zoomBy(0.666) }

    function _toggleLandscape() {
        landscape = !landscape
        // The picture is fitted anew to the turned view.
        content.scale = 1
        content.x = 0
        content.y = 0
        if (!device)
            return
        if (landscape)
            device.lockLandscape()
        else
            device.lockPortraitUp()
    }

    function _showKeyboardDialog() {
        keyboardDialog.open()
    }

    // `point` in the zoom area's coordinates; the click goes to the same spot of the picture
    // whatever the zoom and pan.
    function _sendClick(point, button) {
        if (!controlEnabled)
            return
        const at = picture.mapFromItem(zoomArea, point.x, point.y)
        stream.sendClick(at.x, at.y, picture.width, picture.height, button)
        ripple.x = point.x
        ripple.y = point.y
        rippleAnimation.restart()
    }

    component Pill: T.AbstractButton {
        id: pill
        property string glyph
        property color glyphColor: "white"
        property color fill: Qt.rgba(1, 1, 1, 0.14)
        property real glyphSize: 18
        implicitHeight: 36
        implicitWidth: pillRow.implicitWidth + 24
        opacity: down ? 0.6 : 1
        background: Rectangle {
            radius: height / 2
            color: pill.fill
        }
        contentItem: Item {
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 6
                Glyph {
                    visible: pill.glyph !== ""
                    name: pill.glyph
                    size: pill.glyphSize
                    color: pill.glyphColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    visible: pill.text !== ""
                    text: pill.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    component RoundButton: Pill {
        implicitWidth: 36
        glyphSize: 22
    }

    Item {
        id: page
        anchors.centerIn: parent
        width: viewer.turnsItself ? viewer.height : viewer.width
        height: viewer.turnsItself ? viewer.width : viewer.height
        rotation: viewer.turnsItself ? 90 : 0

        // The picture, once there is one.
        Item {
            id: zoomArea
            objectName: "zoomArea"
            anchors.fill: parent
            clip: true
            visible: !stream.connecting && !stream.failed && stream.hasFrame

            Item {
                id: content
                width: zoomArea.width
                height: zoomArea.height
                transformOrigin: Item.TopLeft

                // Fitted inside the view, keeping its proportions; the previous frame stays until
                // the next one is decoded.
                StreamPicture {
                    id: picture
                    objectName: "streamPicture"
                    image: stream.image
                    readonly property real aspect: implicitHeight > 0 ? implicitWidth / implicitHeight : 16 / 9
                    readonly property bool wide: content.width / Math.max(1, content.height) > aspect
                    width: wide ? content.height * aspect : content.width
                    height: wide ? content.height : content.width / aspect
                    anchors.centerIn: parent
                }
            }

            PinchHandler {
                target: content
                minimumScale: 0.5
                maximumScale: 8
                minimumRotation: 0
                maximumRotation: 0
            }
            DragHandler {
                target: content
            }
            TapHandler {
                objectName: "clickHandler"
                // The release that ends a long press is not a tap as well.
                property bool longPressDone: false
                longPressThreshold: 0.5
                onPressedChanged: {
                    if (pressed)
                        longPressDone = false
                }
                onTapped: eventPoint => {
                    if (!longPressDone)
                        viewer._sendClick(eventPoint.position, 0)
                }
                onLongPressed: {
                    longPressDone = true
                    if (!viewer.controlEnabled)
                        return
                    if (viewer.device)
                        viewer.device.impact(Feedback.Medium)
                    viewer._sendClick(point.pressPosition, 1)
                }
            }

            Rectangle {
                id: ripple
                objectName: "ripple"
                property real size: 40
                visible: false
                width: size
                height: size
                radius: size / 2
                transform: Translate { x: -ripple.size / 2; y: -ripple.size / 2 }
                color: "transparent"
                border.width: 2
                border.color: viewer.accent

                ParallelAnimation {
                    id: rippleAnimation
                    onStarted: ripple.visible = true
                    onFinished: ripple.visible = false
                    NumberAnimation {
                        target: ripple; property: "size"; from: 40; to: 80; duration: 400
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        target: ripple; property: "opacity"; from: 1; to: 0; duration: 400
                        easing.type: Easing.OutCubic
                    }
                }
            }

            Text {
                objectName: "clickHint"
                visible: viewer.controlEnabled && stream.fps >= 1 && stream.fps <= 3
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 60
                text: "Tap to click \u00b7 Long-press = right-click \u00b7 2-finger scroll"
                color: "white"
                font.pixelSize: 12
                style: Text.Outline
                styleColor: "black"
            }
        }

        Column {
            objectName: "connectingFace"
            visible: stream.connecting
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 16
            Spinner {
                width: 48
                height: 48
                color: viewer.accent
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                width: parent.width
                text: "Connecting to PC/Mac screen\u2026"
                color: "white"
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                text: "Make sure screen sharing is enabled on your PC/Mac."
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }

        Column {
            objectName: "failedFace"
            visible: stream.failed
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 16
            Glyph {
                name: "cast"
                size: 56
                color: Qt.rgba(1, 1, 1, 0.5)
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                objectName: "errorText"
                width: parent.width
                text: stream.errorText
                textFormat: Text.PlainText  // error texts carry what the network said
                color: "white"
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "portHint"
                visible: stream.errorText.indexOf("63380") >= 0
                width: parent.width
                text: "Make sure to completely restart the PC/Mac app so it uses the correct screen share port (53118)."
                color: "orange"
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            CVButton {
                objectName: "reconnectButton"
                label: "Reconnect"
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: viewer._reconnect()
            }
        }

        Text {
            objectName: "waitingFace"
            visible: !stream.connecting && !stream.failed && !stream.hasFrame
            anchors.centerIn: parent
            text: "Waiting for first frame\u2026"
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 15
        }

        // The bar over the picture; it scrolls sideways when it does not fit.
        Rectangle {
            id: bar
            width: parent.width
            height: 64
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.85) }
                GradientStop { position: 1; color: "transparent" }
            }

            Flickable {
                id: barScroller
                objectName: "barScroller"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                contentWidth: barRow.implicitWidth + 8
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                interactive: contentWidth > width
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: barRow
                    height: parent.height
                    spacing: 8

                    Pill {
                        objectName: "backPill"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "arrow_back"
                        text: "Back"
                        onClicked: viewer._back()
                    }
                    Rectangle {
                        objectName: "statusPill"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 36
                        width: statusRow.implicitWidth + 24
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.5)
                        Row {
                            id: statusRow
                            anchors.centerIn: parent
                            spacing: 8
                            Dot {
                                anchors.verticalCenter: parent.verticalCenter
                                color: stream.failed ? "#FF5252" : "#4CD964"
                            }
                            Text {
                                objectName: "statusText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: stream.failed ? "Disconnected"
                                    : stream.connecting ? "Connecting\u2026" : "Live \u00b7 " + stream.fps + " fps"
                                color: "white"
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                    RoundButton {
                        objectName: "rotateButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: viewer.landscape ? "screen_lock_portrait" : "screen_rotation"
                        onClicked: viewer._toggleLandscape()
                    }
                    RoundButton {
                        objectName: "zoomOutButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "zoom_out"
                        onClicked: viewer._zoomOut()
                    }
                    RoundButton {
                        objectName: "zoomInButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "zoom_in"
                        onClicked: viewer._zoomIn()
                    }
                    RoundButton {
                        objectName: "keyboardButton"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "keyboard"
                        onClicked: viewer._showKeyboardDialog()
                    }
                    Pill {
                        objectName: "controlPill"
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: viewer.controlEnabled ? "mouse" : "mouse_outlined"
                        glyphColor: viewer.controlEnabled ? viewer.accent : "grey"
                        text: viewer.controlEnabled ? "Control On" : "View Only"
                        onClicked: viewer.controlEnabled = !viewer.controlEnabled
                    }
                }
            }
            // More of the bar lies to the right.
            Rectangle {
                visible: barScroller.contentX < barScroller.contentWidth - barScroller.width - 1
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 32
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.9) }
                }
            }
        }
    }
}
