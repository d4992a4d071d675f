import QtQuick
import QtQuick.Controls
import Corvanta

// The tour overlay on its second step, over three plain panels.
Item {
    id: face

    required property AppStore store

    function prepare() {
        tour.start()
        tour.next()
        return 700
    }

    Rectangle { anchors.fill: parent; color: "#0B0B0F" }

    component Panel: Rectangle {
        property alias title: label.text
        width: 240
        height: 90
        radius: 14
        color: "#1C1C1E"
        Label { id: label; anchors.centerIn: parent; color: "white" }
    }

    Panel { id: devices; x: 24; y: 24; title: "Devices" }
    Panel { id: pages; x: 24; y: 138; title: "Pages" }
    Panel { id: share; x: 24; y: 252; title: "Screen share" }

    TourOverlay {
        id: tour
        anchors.fill: parent
        targets: [
            { item: devices, text: "Manage your connected phones and pairing status here." },
            { item: pages, text: "Create, edit, and switch between your custom decks here." },
            { item: share, text: "Share this computer's screen with your phone." },
        ]
    }
}
