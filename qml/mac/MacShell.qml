import QtQuick
import QtQuick.Controls
import Corvanta

// The companion's home: a loading face until the store is ready, the first-run slides until they
// were seen, the welcome face until a phone is paired, then the designer (the sidebar and the
// design area). The face follows the store; the shell keeps no state but whether it ran the tour.
Item {
    id: shell
    objectName: "macShell"

    required property AppStore store

    readonly property string face: !store.ready ? "loading"
                                 : !storeView.hasSeenOnboarding ? "slides"
                                 : devices.count === 0 ? "welcome"
                                 : "main"
    // The design area while the main layout shows, else null.
    readonly property var designArea: face === "main" && faceLoader.item ? faceLoader.item.designArea : null
    readonly property var sidebar: face === "main" && faceLoader.item ? faceLoader.item.sidebar : null
    property bool tourHandled: false


    StoreView {
        id: storeView
        store: shell.store
    }
    DeviceListModel {
        id: devices
        store: shell.store
    }
    PreferenceFlag {
        id: showcaseSeen
        store: shell.store
        key: "has_seen_mac_showcase"
    }

    // Runs once per shell, after the main layout's first frame: the tour, unless this installation
    // has seen it.
    function checkShowcase() {
        if (tourHandled)
            return
        tourHandled = true
        if (showcaseSeen.value || face !== "main" || !sidebar)
            return
        tour.start()
        showcaseSeen.set(true)
    }

    Rectangle {
        anchors.fill: parent
        color: "#0B0B0E"
    }

    Loader {
        id: faceLoader
        anchors.fill: parent
        focus: true  // a focus scope: the face inside takes the keyboard
        sourceComponent: {
            switch (shell.face) {
            case "loading": return loadingFace
            case "slides": return slidesFace
            case "welcome": return welcomeFace
            default: return mainFace
            }
        }
    }

    Component {
        id: loadingFace
        Item {
            objectName: "loadingFace"
            Spinner {
                anchors.centerIn: parent
                width: 32
                height: 32
                color: "#18D2C2"
            }
        }
    }
    Component {
        id: slidesFace
        OnboardingSliderScreen {
            objectName: "slidesFace"
            store: shell.store
        }
    }
    Component {
        id: welcomeFace
        MacWelcomeScreen {
            objectName: "welcomeFace"
            store: shell.store
        }
    }
    Component {
        id: mainFace
        Item {
            objectName: "mainFace"

            readonly property alias designArea: designArea
            readonly property alias sidebar: sidebar

            MacSidebar {
                id: sidebar
                x: 16
                y: 16
                width: 260
                height: parent.height - 32
                store: shell.store
            }
            DesignMainArea {
                id: designArea
                x: sidebar.x + sidebar.width + 16
                width: parent.width - x
                height: parent.height
                store: shell.store
            }

            Component.onCompleted: Qt.callLater(shell.checkShowcase)
        }
    }

    TourOverlay {
        id: tour
        objectName: "macTour"
        anchors.fill: parent
        targets: shell.sidebar ? [
            { item: shell.sidebar.devicesCard, text: "Manage your connected phones and pairing status here." },
            { item: shell.sidebar.pagesHeading, text: "Create, edit, and switch between your custom decks here." },
            { item: shell.sidebar.screenSharePanel, text: shell.sidebar.screenSharePanel.tourText },
        ] : []
    }

    StoreNotice {
        store: shell.store
        z: 10
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
    }
}
