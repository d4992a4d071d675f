import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import QtQuick.Templates as T
import Corvanta

// The computer's screen, full screen: the newest frame of its stream in a zoomable, pannable area
// with the frame rate; while control is on, a tap clicks and a long press right-clicks at that point
// of the computer's screen. The bar over it goes back, types and switches control; its overflow menu
// turns the view and zooms. Zoomed in, a double tap fits the picture again. However the viewer is
// left (its Back, the system's Back or Escape), the computer stops sharing. Every failure ends in a
// text and "Reconnect"; nothing retries by itself.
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
        _stopSharing()
        if (device)
            device.allowAllOrientations()
    }

    property bool _stopped: false
    // Once, whichever way the viewer is left: nobody watches any more.
    function _stopSharing() {
        if (_stopped)
            return
        _stopped = true
        stream.stopSharing()
    }

    function _back() {
        _stopSharing()
        closeRequested()
    }

    readonly property bool zoomed: Math.abs(content.scale - 1) > 0.001 || Math.abs(content.x) > 0.5
                                   || Math.abs(content.y) > 0.5
    function _resetZoom() {
        content.scale = 1
        content.x = 0
        content.y = 0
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
        // Only the glyph, where the bar is short of room; the text stays for screen readers.
        property bool compact: false
        Accessible.name: text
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
                    visible: pill.text !== "" && !pill.compact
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
                // Fitted, every tap clicks at once (two make a double click on the computer). Zoomed
                // in, a double tap fits the picture again, so a single tap clicks once no second one
                // follows.
                property bool zoomedAtPress: false
                longPressThreshold: 0.5
                onPressedChanged: {
                    if (pressed) {
                        longPressDone = false
                        zoomedAtPress = viewer.zoomed
                    }
                }
                onTapped: eventPoint => {
                    if (longPressDone)
                        return
                    if (!zoomedAtPress) {
                        viewer._sendClick(eventPoint.position, 0)
                    } else if (pendingClick.running && pendingClick.near(eventPoint.position)) {
                        pendingClick.stop()
                        viewer._resetZoom()
                    } else {
                        if (pendingClick.running) {
                            pendingClick.stop()
                            pendingClick.triggered()
                        }
                        pendingClick.at = eventPoint.position
                        pendingClick.send = viewer.controlEnabled
                        pendingClick.start()
                    }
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

            // Zoomed in, a tap clicks once no second tap followed it.
            Timer {
                id: pendingClick
                property point at
                property bool send: false  // control was on at the tap
                function near(point) {
                    return Math.hypot(point.x - at.x, point.y - at.y) < 40
                }
                interval: Qt.styleHints.mouseDoubleClickInterval
                onTriggered: if (send) viewer._sendClick(at, 0)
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

        // The bar over the picture: what is needed while watching stays in it at any width (the
        // status text gives way first); turning and zooming are in its overflow menu. Touches on
        // the bar stay on the bar.
        Rectangle {
            id: bar
            objectName: "viewerBar"
            width: parent.width
            height: 64
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.85) }
                GradientStop { position: 1; color: "transparent" }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                preventStealing: true
                onWheel: wheel => wheel.accepted = true
            }

            RowLayout {
                id: barRow
                objectName: "barRow"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8

                RoundButton {
                    objectName: "backPill"
                    glyph: "arrow_back"
                    onClicked: viewer._back()
                }
                Rectangle {
                    objectName: "statusPill"
                    // Its own width where there is room; down to the dot where there is not.
                    Layout.fillWidth: true
                    Layout.preferredWidth: implicitWidth
                    Layout.maximumWidth: implicitWidth
                    Layout.minimumWidth: 36
                    implicitWidth: statusDot.width + statusText.implicitWidth + 8 + 24
                    implicitHeight: 36
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.5)
                    clip: true
                    Row {
                        id: statusRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 12
                        width: parent.width - 24
                        spacing: 8
                        Dot {
                            id: statusDot
                            anchors.verticalCenter: parent.verticalCenter
                            color: stream.failed ? "#FF5252" : "#4CD964"
                        }
                        Text {
                            id: statusText
                            objectName: "statusText"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, statusRow.width - statusDot.width - statusRow.spacing)
                            text: stream.failed ? "Disconnected"
                                : stream.connecting ? "Connecting\u2026" : "Live \u00b7 " + stream.fps + " fps"
                            color: "white"
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                RoundButton {
                    objectName: "keyboardButton"
                    glyph: "keyboard"
                    onClicked: viewer._showKeyboardDialog()
                }
                Pill {
                    objectName: "controlPill"
                    glyph: viewer.controlEnabled ? "mouse" : "mouse_outlined"
                    glyphColor: viewer.controlEnabled ? viewer.accent : "grey"
                    text: viewer.controlEnabled ? "Control On" : "View Only"
                    compact: bar.width < 420
                    onClicked: viewer.controlEnabled = !viewer.controlEnabled
                }
                RoundButton {
                    id: moreButton
                    objectName: "moreButton"
                    glyph: "more_vert"
                    onClicked: moreMenu.open()

                    Menu {
                        id: moreMenu
                        objectName: "viewerMenu"
                        y: moreButton.height + 4
                        x: moreButton.width - width

                        MenuItem {
                            objectName: "rotateButton"
                            text: viewer.landscape ? "Portrait" : "Landscape"
                            onTriggered: viewer._toggleLandscape()
                        }
                        MenuItem {
                            objectName: "zoomInButton"
                            text: "Zoom in"
                            onTriggered: viewer._zoomIn()
                        }
                        MenuItem {
                            objectName: "zoomOutButton"
                            text: "Zoom out"
                            onTriggered: viewer._zoomOut()
                        }
                        MenuItem {
                            objectName: "fitButton"
                            text: "Fit to screen"
                            enabled: viewer.zoomed
                            onTriggered: viewer._resetZoom()
                        }
                    }
                }
            }
        }
    }
}
