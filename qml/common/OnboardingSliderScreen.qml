import QtQuick
import Qt5Compat.GraphicalEffects
import Corvanta

// The first-run slides, shown once per store before anything else. The last slide's button marks
// them seen in the store's settings, which moves the shell on, and then says `finished`.
Item {
    id: onboarding
    objectName: "onboardingSliderScreen"

    required property AppStore store

    signal finished()

    readonly property var slides: [
        { glyph: "wifi", title: "Wireless Control",
          description: "Turn your phone into a powerful companion deck for your PC/Mac.", color: "#4F8CFF" },
        { glyph: "touch_app", title: "Trackpad & Gestures",
          description: "Control your mouse with the built-in trackpad and advanced hand gestures.", color: "#18D2C2" },
        { glyph: "videocam", title: "OBS Integration",
          description: "Seamlessly control your OBS scenes and streams directly from your device.", color: "#8B5CF6" },
        { glyph: "cast_connected", title: "Screen Sharing",
          description: "Instantly mirror and control your computer display on your phone.", color: "#22C55E" }
    ]
    readonly property int page: Math.max(0, pager.currentIndex)
    readonly property bool lastPage: page === slides.length - 1
    readonly property color pageColor: slides[page].color

    function next() {
        if (!lastPage) {
            pager.incrementCurrentIndex()  // moves over highlightMoveDuration
            return
        }
        flag.markSeen()
        onboarding.finished()
    }

    // The keyboard gets past the first start too: Right or Return moves on (Return finishes on the
    // last slide), Left goes back; Tab reaches the forward button, which Space and Return press.
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Right && !lastPage) {
            next()
        } else if (event.key === Qt.Key_Left) {
            pager.decrementCurrentIndex()
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            next()
        } else {
            return
        }
        event.accepted = true
    }

    OnboardingState {
        id: flag
        store: onboarding.store
    }

    DriftingDiscs {
        anchors.fill: parent
        period: 15000
        sigma: 80
        veil: 0.3
        firstColor: CV.alpha(onboarding.pageColor, 0.4)
        firstDiameter: 400
        firstLeftAmplitude: 50
        firstLeftOffset: -100
        firstTopAmplitude: 100
        firstTopOffset: -100
        secondColor: CV.alpha("#8B5CF6", 0.3)
        secondDiameter: 500
        secondRightAmplitude: 50
        secondRightOffset: -100
        secondBottomAmplitude: 100
        secondBottomOffset: -150

        Behavior on firstColor { ColorAnimation { duration: 300 } }
    }

    ListView {
        id: pager
        objectName: "slidePager"
        anchors.fill: parent
        anchors.bottomMargin: bottomBar.height + 32
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 300
        // Pages laid out while the view still had no width leave it unable to be dragged, so the
        // slides come once it has one.
        model: width > 0 ? onboarding.slides : []

        delegate: Item {
            id: slide

            required property var modelData

            width: pager.width
            height: pager.height

            Column {
                anchors.centerIn: parent
                width: parent.width - 2 * 40
                spacing: 0

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 160
                    height: 160

                    RectangularGlow {
                        anchors.fill: parent
                        glowRadius: 30
                        spread: 0.1
                        cornerRadius: width / 2 + glowRadius
                        color: CV.alpha(slide.modelData.color, 0.2)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: CV.alpha(slide.modelData.color, 0.15)
                        border.color: CV.alpha(slide.modelData.color, 0.3)
                        border.width: 1
                    }
                    Glyph {
                        anchors.centerIn: parent
                        name: slide.modelData.glyph
                        size: 80
                        color: slide.modelData.color
                    }
                }
                Item { width: 1; height: 48 }
                Text {
                    width: parent.width
                    text: slide.modelData.title
                    color: "white"
                    font.pixelSize: 32
                    font.weight: Font.ExtraBold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                Item { width: 1; height: 16 }
                Text {
                    width: Math.min(parent.width, 560)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: slide.modelData.description
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 18
                    lineHeight: 1.5
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Item {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        height: 56

        Row {
            objectName: "pageIndicator"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Repeater {
                model: onboarding.slides.length
                Rectangle {
                    required property int index
                    readonly property bool current: index === onboarding.page
                    width: current ? 24 : 8
                    height: 8
                    radius: 4
                    color: current ? onboarding.pageColor : Qt.rgba(1, 1, 1, 0.2)
                    Behavior on width { NumberAnimation { duration: 300 } }
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
            }
        }

        Item {
            id: forward
            objectName: "forwardButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: forwardRow.implicitWidth + 2 * sidePadding
            height: 56

            property real sidePadding: onboarding.lastPage ? 24 : 16

            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: onboarding.lastPage ? "Get Started" : "Next"
            Keys.onSpacePressed: onboarding.next()
            Behavior on sidePadding { NumberAnimation { duration: 300 } }

            RectangularGlow {
                anchors.fill: parent
                glowRadius: 16
                spread: 0.1
                cornerRadius: height / 2 + glowRadius
                color: CV.alpha(onboarding.pageColor, 0.4)
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: onboarding.pageColor
                Behavior on color { ColorAnimation { duration: 300 } }
            }
            Row {
                id: forwardRow
                anchors.centerIn: parent
                spacing: 8

                Text {
                    objectName: "getStartedLabel"
                    visible: onboarding.lastPage
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Get Started"
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_forward_rounded"
                    size: 24
                    color: "white"
                }
            }
            FocusRing {
                shown: forward.activeFocus
                controlRadius: forward.height / 2
            }
            TapHandler {
                onTapped: onboarding.next()
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
        }
    }
}
