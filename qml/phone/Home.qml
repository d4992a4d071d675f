import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The phone's main screen while linked: the decks as swipeable pages of tiles, page dots, the menu
// dot with its sheet, the trackpad pill, the touch shortcuts over the whole screen and the first-run
// tour.
Item {
    id: home
    objectName: "home"

    required property AppStore store
    required property PhoneDevice device
    required property PhoneSession session
    property real contentAngle: 0

    signal runRequested(var tile)
    signal goRequested(string view)
    signal toastRequested(string message, string color, string icon)

    readonly property bool connected: store.connectionState === "connected"
    readonly property bool overlayOpen: menu.opened || changelog.opened || about.opened || help.opened
                                        || trackpad.active || tour.running
    readonly property alias pager: pager
    readonly property alias menuSheet: menu

    function openTrackpad() {
        trackpad.setSource("TrackpadScreen.qml", { store: home.store })
        trackpad.active = true
    }

    function openMenu() {
        if (!menu.opened)
            menu.open()
    }

    DeckListModel {
        id: decks
        store: home.store
    }

    ListView {
        id: pager
        objectName: "pager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        model: decks
        interactive: count > 1
        onMovementEnded: {
            if (currentItem)
                home.session.setActiveDeck(currentItem.deckId)
        }

        // The pager follows the active deck, also when the computer switched it.
        delegate: DeckPage {
            required property int index
            required property bool isActive
            required property var model
            deckId: model.deckId
            theme: model.theme
            gridSize: model.gridSize
            objectName: "page_" + deckId
            onIsActiveChanged: if (isActive) pager.currentIndex = index
            Component.onCompleted: if (isActive) pager.currentIndex = index
            width: pager.width
            height: pager.height
            store: home.store
            session: home.session
            contentAngle: home.contentAngle
            onTileTapped: tile => {
                home.device.impact(Feedback.Light)
                home.runRequested(tile)
            }
        }
    }

    // Page dots.
    Row {
        objectName: "pageDots"
        visible: pager.count > 1
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        Repeater {
            model: decks
            Item {
                required property bool isActive
                readonly property bool active: isActive
                width: pill.width + 8
                height: 4
                Rectangle {
                    id: pill
                    x: 4
                    width: parent.active ? 16 : 4
                    height: 4
                    radius: 4
                    color: parent.active ? "white" : CV.alpha("white", 0.3)
                    Behavior on width { NumberAnimation { duration: 200 } }
                    Behavior on color { ColorAnimation { duration: 200 } }
                }
            }
        }
    }

    // The menu dot; its touch area is a comfortable 44 × 44 around the 8 × 8 dot.
    Item {
        id: menuDot
        objectName: "menuDot"
        x: 24 + 4 - 18
        y: parent.height - 8 - 8 - 18
        width: 44
        height: 44

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: home.connected ? "#22C55E" : (home.store.connectionState === "reconnecting" ? "#FF9E0B" : "#EF4444")
        }
        TapHandler { onTapped: home.openMenu() }
    }

    // The trackpad pill.
    Rectangle {
        id: trackpadPill
        objectName: "trackpadPill"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 24
        anchors.bottomMargin: 24
        width: pillRow.implicitWidth + 40
        height: pillRow.implicitHeight + 28
        radius: 30
        color: CV.alpha("#18D2C2", pillTap.pressed ? 0.25 : 0.15)
        border.color: CV.alpha("#18D2C2", 0.3)
        border.width: 1.5

        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 8
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "touch_app_rounded"
                size: 24
                color: "#18D2C2"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Trackpad"
                color: "#18D2C2"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
        TapHandler {
            id: pillTap
            onTapped: {
                home.device.impact(Feedback.Light)
                home.openTrackpad()
            }
        }
    }

    HomeGestures {
        target: home
        enabled: !home.overlayOpen
        onShortcut: (name, edge) => {
            if (edge)
                home.device.selectionClick()
            else
                home.device.impact(Feedback.Heavy)
            home.session.sendShortcut(name)
        }
        onMenuSwipe: home.openMenu()
    }

    MenuSheet {
        id: menu
        store: home.store
        session: home.session
        onEditDeckRequested: home.goRequested("editDeck")
        onPairRequested: home.goRequested("pair")
        canOpenPairingLinks: home.device.canOpenPairingLinks
        onLinkOpenerRequested: {
            const error = home.device.openPairingLinksHere()
            if (error === "")
                home.toastRequested("Pairing links now open Corvanta", "#14694F", "check_rounded")
            else
                home.toastRequested(error, "#B4231B", "close_rounded")
        }
        onScreenShareRequested: {
            if (!home.session.remoteScreenShareActive)
                home.session.requestScreenShare()
            home.goRequested("screenShare")
        }
        onChangelogRequested: changelog.open()
        onAboutRequested: about.open()
        onHelpRequested: help.open()
    }

    Popup {
        id: changelog
        objectName: "changelogSheet"
        parent: Overlay.overlay
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        // Escape (or the system's Back) closes it, as does its close button or pulling its handle.
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Overlay.modal: Scrim {}
        background: Item {}
        contentItem: Loader {
            focus: true
            active: changelog.opened
            sourceComponent: ChangelogSheet {
                store: home.store
                onCloseRequested: changelog.close()
            }
        }
    }

    InfoDialog {
        id: about
        objectName: "aboutDialog"
        title: "About Corvanta"
        body: "Corvanta\nVersion " + home.store.appVersion + "\n\nTurns your phone into a control surface for your computer."
    }

    InfoDialog {
        id: help
        objectName: "helpDialog"
        title: "Help & Feedback"
        body: "Visit corvanta.app for guides and answers, or write to support@corvanta.app \u2014 we read every message."
    }

    // The first-run tour: the deck, then the menu dot; once ever.
    PreferenceFlag {
        id: showcaseSeen
        store: home.store
        key: "has_seen_showcase"
    }

    TourOverlay {
        id: tour
        objectName: "tour"
        anchors.fill: parent
        targets: [{ item: pager, text: "Your Deck\nTap tiles to control your PC/Mac." },
                  { item: menuDot, text: "Menu\nEdit your deck, add tiles, and change settings here." }]
        onFinished: showcaseSeen.set(true)
    }

    Timer {
        // Once the first frame is up.
        interval: 0
        running: !showcaseSeen.value
        onTriggered: if (home.visible && !showcaseSeen.value) tour.start()
    }

    // The trackpad, pushed over the home screen; by file, so home does not compile it.
    Loader {
        id: trackpad
        anchors.fill: parent
        active: false
    }
    Connections {
        target: trackpad.item
        function onCloseRequested() { trackpad.active = false }
    }
}
