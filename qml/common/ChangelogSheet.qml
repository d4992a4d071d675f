import QtQuick
import QtQuick.Controls
import Corvanta

// The release notes ("What's New"): a sheet with rounded top corners, newest release first, each
// note behind a teal dot. It grows with its content and scrolls when that is taller than the room
// it is given. Asks to be closed by Escape, by its close button or by pulling its handle down; as a
// dialog of its own (`floating`) it is rounded all round and has no handle.
Item {
    id: sheet
    objectName: "changelogSheet"

    required property AppStore store

    signal closeRequested()

    // The newest entry is this build: it carries the program's own version.
    readonly property var releases: [
        { version: store.appVersion, date: "July 2, 2026", notes: [
            "Fixed (Windows): Taskbar and titlebar now correctly display the app icon.",
            "Fixed (Windows): Trackpad hand gestures fire native Windows shortcuts.",
            "Fixed (Windows): Adjusted trackpad sensitivity scale.",
            "Fixed (Android): Disabled Auto Backup to clear data on uninstall."
        ] },
        { version: "1.0.0+9", date: "June 30, 2026", notes: [
            "Added: Native software keyboard support.",
            "Added (Mobile): Dynamic grid layouts for 3x3 and 4x4 grids.",
            "Fixed: Mac theme changes not syncing to connected devices in real time.",
            "Fixed (Mobile): Null exception crash when opening trackpad from old state saves."
        ] },
        { version: "1.0.0+8", date: "June 28, 2026", notes: [
            "Added: Initial release foundation.",
            "Added: Background UDP beacon discovery.",
            "Added: Remote connection and tile running capabilities."
        ] }
    ]
    // The platform reports no bottom safe-area inset to this toolkit version; the gap is the rest.
    property real bottomInset: 0
    // Shown in the middle of a window rather than rising from its bottom edge.
    property bool floating: false
    readonly property real chromeHeight: header.height + 16 + bottomInset

    implicitWidth: 480
    implicitHeight: chromeHeight + list.contentHeight

    focus: true
    Keys.onEscapePressed: sheet.closeRequested()

    // Rounded at the top only: the bottom corners are squared off by a plain strip.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#15171C"
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
    }
    Rectangle {
        visible: !sheet.floating
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(24, parent.height / 2)
        color: "#15171C"
    }

    Column {
        id: header
        width: parent.width
        topPadding: 12
        spacing: 16

        Item {
            objectName: "grabHandle"
            visible: !sheet.floating
            width: parent.width
            height: 12

            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.25)
            }
            DragHandler {
                id: pull
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (!active && translation.y > 60) sheet.closeRequested()
            }
            HoverHandler { cursorShape: Qt.OpenHandCursor }
        }
        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, closeButton.height)

            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 24
                text: "What's New"
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            AbstractButton {
                id: closeButton
                objectName: "changelogClose"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                hoverEnabled: true
                Accessible.name: "Close"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Glyph {
                    name: "close"
                    size: 20
                    color: Qt.rgba(1, 1, 1, closeButton.hovered ? 0.9 : 0.65)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 16
                    color: closeButton.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                }
                FocusRing {
                    shown: closeButton.visualFocus
                    controlRadius: 16
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: sheet.closeRequested()
            }
        }
        Item { width: 1; height: 4 }
    }

    ListView {
        id: list
        objectName: "releaseList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 + sheet.bottomInset
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.releases
        ScrollBar.vertical: ScrollBar {}

        delegate: Column {
            id: release

            required property var modelData

            width: list.width
            leftPadding: 24
            rightPadding: 24
            bottomPadding: 24
            spacing: 10

            Item {
                width: parent.width - 48
                height: versionText.implicitHeight

                Text {
                    id: versionText
                    objectName: "releaseVersion"
                    text: "Version " + release.modelData.version
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    anchors.right: parent.right
                    anchors.baseline: versionText.baseline
                    text: release.modelData.date
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 12
                }
            }
            Repeater {
                model: release.modelData.notes
                Item {
                    objectName: "releaseNote"
                    required property string modelData
                    width: release.width - 48
                    height: noteText.implicitHeight

                    Rectangle {
                        objectName: "noteDot"
                        x: 2
                        y: (noteText.font.pixelSize * 1.35 - height) / 2
                        width: 6
                        height: 6
                        radius: 3
                        color: "#18D2C2"
                    }
                    Text {
                        id: noteText
                        x: 16
                        width: parent.width - x
                        text: parent.modelData
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 13
                        lineHeight: 1.2
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
