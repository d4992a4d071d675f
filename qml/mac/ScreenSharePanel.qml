import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Corvanta

// The sidebar's screen-share panel: whether the screen is streamed to the phone, the display to
// stream when there are several, and the button that starts or stops the stream. A failed start
// or stop is reported in a dialog.
Rectangle {
    id: panel
    objectName: "screenSharePanel"

    required property AppStore store
    // What the first-run tour says about this panel.
    property string tourText: "Click here to stream your desktop screen directly to your phone."

    readonly property color teal: CV.theme.accent
    readonly property color red: CV.theme.danger
    readonly property bool sharing: share.sharing
    readonly property bool connected: share.connected

    // 0 → 1 → 0 over 1200 ms each way, eased, while the stream runs; the dot breathes with it.
    property real pulseProgress: 0
    readonly property real pulse: 0.5 + 0.5 * pulseProgress


    implicitWidth: 228
    implicitHeight: content.implicitHeight + 2 * 12
    radius: 14
    color: sharing ? CV.alpha(teal, 0.08) : Qt.rgba(1, 1, 1, 0.03)
    border.width: 1
    border.color: sharing ? CV.alpha(teal, 0.3) : Qt.rgba(1, 1, 1, 0.06)

    ScreenShareState {
        id: share
        store: panel.store
        onFailed: error => panel.showFailure(error)
    }

    function showFailure(error) {
        failureDialog.text = error.indexOf("PERMISSION_DENIED") >= 0
                ? "Corvanta needs Screen Recording permission to stream your PC screen to your Phone. Please enable it in System Settings → Privacy & Security → Screen Recording, then try again."
                : "Failed to start screen share: " + error
        failureDialog.open()
    }

    // The pulse says frames are going out; a share nobody watches rests, and so does the pulse. Like
    // every decoration it holds still while nobody uses the window.
    SequentialAnimation on pulseProgress {
        running: panel.sharing && share.watched && panel.visible && UserActivity.lively
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutCubic }
        NumberAnimation { from: 1; to: 0; duration: 1200; easing.type: Easing.InOutCubic }
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        Row {
            spacing: 8

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8

                RectangularGlow {
                    visible: panel.sharing
                    anchors.fill: parent
                    glowRadius: 6
                    spread: 0.2
                    cornerRadius: 4 + glowRadius
                    color: CV.alpha(panel.teal, 0.6 * panel.pulse)
                }
                Rectangle {
                    objectName: "statusDot"
                    anchors.fill: parent
                    radius: 4
                    color: panel.sharing ? CV.alpha(panel.teal, panel.pulse) : Qt.rgba(1, 1, 1, 0.2)
                }
            }
            Text {
                objectName: "panelTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.sharing ? "Sharing Screen" : "Screen Share"
                color: panel.sharing ? panel.teal : "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Rectangle {
                objectName: "liveBadge"
                visible: panel.sharing
                anchors.verticalCenter: parent.verticalCenter
                width: liveText.implicitWidth + 10
                height: liveText.implicitHeight + 4
                radius: 4
                color: CV.alpha(panel.teal, 0.15)

                Text {
                    id: liveText
                    anchors.centerIn: parent
                    text: "LIVE"
                    color: panel.teal
                    font.pixelSize: 9
                    font.weight: Font.Bold
                    font.letterSpacing: 0.8
                }
            }
        }

        Text {
            objectName: "panelLine"
            width: parent.width
            text: panel.sharing ? "Phone can see & control this PC"
                                : panel.connected ? "Stream this PC's screen to Phone" : "Connect a phone first"
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }

        ComboBox {
            id: displayChooser
            objectName: "displayChooser"
            visible: share.displays.length > 1
            width: parent.width
            height: 32
            topInset: 0
            bottomInset: 0
            font.pixelSize: 12
            // Display names can be long: the name is cut short, never the size, which tells two
            // monitors of one model apart.
            leftPadding: 12
            contentItem: DisplayChoiceText {
                display: displayChooser.currentIndex >= 0 ? share.displays[displayChooser.currentIndex] : null
                font: displayChooser.font
            }
            delegate: ItemDelegate {
                id: choice
                required property var modelData
                required property int index
                objectName: "displayChoice" + index
                width: ListView.view ? ListView.view.width : displayChooser.width
                highlighted: displayChooser.highlightedIndex === index
                font: displayChooser.font
                contentItem: DisplayChoiceText {
                    display: choice.modelData
                    font: choice.font
                }
            }
            model: share.displays
            textRole: "label"
            valueRole: "id"
            onActivated: share.selectDisplay(currentValue)

            // Choosing an entry replaces any binding of currentIndex, so the store's choice is
            // applied whenever it or the list changes.
            function showChoice() {
                const displays = share.displays
                let index = -1
                for (let i = 0; i < displays.length; ++i) {
                    if (displays[i].id === share.selectedDisplayId) index = i
                }
                currentIndex = index
            }
            Component.onCompleted: showChoice()
            Connections {
                target: share
                // After the chooser has taken the new list.
                function onDisplaysChanged() { Qt.callLater(displayChooser.showChoice) }
                function onSelectedDisplayIdChanged() { displayChooser.showChoice() }
            }
        }

        TintedButton {
            id: shareButton
            objectName: "shareButton"
            width: parent.width
            height: 32
            glyph: panel.sharing ? "stop" : "cast"
            label: panel.sharing ? "Stop Sharing" : "Start Sharing"
            look: "tinted"
            tint: panel.sharing ? panel.red : panel.connected ? panel.teal : Qt.rgba(1, 1, 1, 0.6)
            enabled: panel.connected && !share.busy
            onClicked: share.toggle()
        }
    }

    Dialog {
        id: failureDialog
        objectName: "failureDialog"

        property alias text: failureText.text

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, parent ? parent.width - 48 : 420)
        modal: true
        Overlay.modal: Scrim {}
        title: "Permission Required"
        standardButtons: Dialog.Ok

        Label {
            id: failureText
            width: parent.width
            wrapMode: Text.WordWrap
        }
    }

    // A display as the chooser shows it: its name, cut short when needed, then its size in full.
    component DisplayChoiceText: Item {
        id: choiceText
        property var display: null
        property font font
        property real leftPadding: 0
        property real rightPadding: 0

        implicitHeight: nameText.implicitHeight
        implicitWidth: leftPadding + nameText.implicitWidth + 6 + sizeText.implicitWidth + rightPadding

        Text {
            id: nameText
            objectName: "displayName"
            x: choiceText.leftPadding
            width: Math.min(implicitWidth, choiceText.width - choiceText.leftPadding - choiceText.rightPadding
                                           - sizeText.implicitWidth - 6)
            anchors.verticalCenter: parent.verticalCenter
            text: choiceText.display ? choiceText.display.name : ""
            textFormat: Text.PlainText
            font: choiceText.font
            color: "white"
            elide: Text.ElideRight
        }
        Text {
            id: sizeText
            objectName: "displaySize"
            x: nameText.x + nameText.width + 6
            anchors.verticalCenter: parent.verticalCenter
            text: choiceText.display ? choiceText.display.size : ""
            font: choiceText.font
            color: CV.theme.secondaryText
        }
    }
}
