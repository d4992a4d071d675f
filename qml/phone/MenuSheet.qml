import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The home screen's menu: a sheet from the bottom with the computer's status, pairing, the choice of
// this program for pairing links, screen viewing, release notes, about, help, and the link's button.
// It follows the store while open.
Popup {
    id: sheet
    objectName: "menuSheet"

    required property AppStore store
    required property PhoneSession session

    signal pairRequested()
    signal linkOpenerRequested()
    signal editDeckRequested()
    signal screenShareRequested()
    signal changelogRequested()
    signal aboutRequested()
    signal helpRequested()

    // What a row asked for, done once the sheet has closed, so the next screen is not covered by it.
    property var _afterClose: null

    function closeThen(action) {
        _afterClose = action
        close()
    }

    onClosed: {
        const action = _afterClose
        _afterClose = null
        if (action)
            action()
    }

    // The system lets a program register as the opener of pairing links.
    property bool canOpenPairingLinks: false

    readonly property bool connected: store.connectionState === "connected"
    // The phone is bringing the link back by itself; the button then stops that.
    readonly property bool reconnecting: store.connectionState === "reconnecting"
    readonly property color grey: Material.color(Material.Grey)

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: parent ? Math.min(parent.height - 48, content.implicitHeight) : 0
    padding: 0
    modal: true
    Overlay.modal: Scrim {}
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Both ends are given: the closing slide leaves y below the screen, and an opening that only
    // named its start would slide from there to there and stay hidden.
    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; to: sheet.parent ? sheet.parent.height - sheet.height : 0; duration: 220; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "y"; to: sheet.parent ? sheet.parent.height : 0; duration: 180; easing.type: Easing.InCubic } }

    background: Rectangle {
        color: "#232325"
        radius: 24
        // Only the top corners are round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: parent.color
        }
    }

    contentItem: Flickable {
        id: content
        implicitHeight: column.height + 16
        contentHeight: column.height + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: content.width

            Item { width: 1; height: 12 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: CV.alpha("white", 0.3)
            }
            Item { width: 1; height: 24 }

            // The computer's status.
            Rectangle {
                objectName: "statusCard"
                x: 16
                width: parent.width - 32
                height: 80
                radius: 16
                color: CV.alpha("white", 0.05)

                Rectangle {
                    id: monitorBox
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 12
                    color: CV.alpha("white", 0.1)
                    Glyph {
                        anchors.centerIn: parent
                        name: "monitor"
                        size: 24
                        color: "white"
                    }
                }
                Column {
                    anchors.left: monitorBox.right
                    anchors.leftMargin: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        width: parent.width
                        text: sheet.store.macName
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Row {
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: sheet.connected ? "#22C55E" : sheet.reconnecting ? "#F59E0B" : "#EF4444"
                        }
                        Text {
                            objectName: "statusText"
                            text: sheet.connected ? "Connected" : sheet.reconnecting ? "Reconnecting\u2026" : "Not connected"
                            color: sheet.grey
                            font.pixelSize: 13
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }

            Rectangle {
                x: 16
                width: parent.width - 32
                height: rows.height
                radius: 16
                color: CV.alpha("white", 0.05)

                Column {
                    id: rows
                    width: parent.width

                    MenuRow {
                        objectName: "editDeckRow"
                        glyph: "dashboard_customize"
                        glyphColor: "#18D2C2"
                        title: "Edit Deck"
                        subtitle: "Add, change and arrange tiles"
                        onTapped: {
                            sheet.closeThen(() => sheet.editDeckRequested())
                        }
                    }
                    MenuDivider {}
                    MenuRow {
                        objectName: "pairRow"
                        glyph: "add_circle"
                        glyphColor: "#22C55E"
                        title: "Pair a new Computer"
                        onTapped: {
                            sheet.session.disconnectPhone()
                            sheet.closeThen(() => sheet.pairRequested())
                        }
                    }
                    MenuDivider {}
                    MenuRow {
                        objectName: "linkOpenerRow"
                        visible: sheet.canOpenPairingLinks
                        glyph: "link"
                        glyphColor: "#4F8CFF"
                        title: "Open pairing links with Corvanta"
                        onTapped: sheet.closeThen(() => sheet.linkOpenerRequested())
                    }
                    MenuDivider { visible: sheet.canOpenPairingLinks }
                    MenuRow {
                        objectName: "screenRow"
                        readonly property bool live: sheet.session.remoteScreenShareActive
                        glyph: live ? "cast_connected" : "cast"
                        glyphColor: live ? "#18D2C2" : Material.color(Material.Orange)
                        title: live ? "View PC/Mac Screen" : "Screen Share"
                        subtitle: live ? "Live stream ready \u00B7 tap to open"
                                       : (sheet.connected ? "Request screen sharing from Computer" : "Connect to Computer first")
                        badge: live ? "LIVE" : ""
                        onTapped: {
                            if (!sheet.connected)
                                return
                            sheet.closeThen(() => sheet.screenShareRequested())
                        }
                    }
                    MenuRow {
                        objectName: "changelogRow"
                        glyph: "rocket_launch"
                        glyphColor: "#8B5CF6"
                        title: "Changelog"
                        onTapped: {
                            sheet.closeThen(() => sheet.changelogRequested())
                        }
                    }
                    MenuRow {
                        objectName: "aboutRow"
                        glyph: "info"
                        glyphColor: "#4F8CFF"
                        title: "About Corvanta"
                        trailingText: "v" + sheet.store.appVersion
                        onTapped: {
                            sheet.closeThen(() => sheet.aboutRequested())
                        }
                    }
                    MenuDivider {}
                    MenuRow {
                        objectName: "helpRow"
                        glyph: "help"
                        glyphColor: "#8B5CF6"
                        title: "Help & Feedback"
                        subtitle: "corvanta.app"
                        onTapped: {
                            sheet.closeThen(() => sheet.helpRequested())
                        }
                    }
                }
            }
            Item { width: 1; height: 24 }

            Rectangle {
                id: linkButton
                objectName: "linkButton"
                readonly property color tint: sheet.connected || sheet.reconnecting ? CV.theme.danger : "#22C55E"
                x: 16
                width: parent.width - 32
                height: 56
                radius: 16
                color: CV.alpha(tint, linkTap.pressed ? 0.22 : 0.12)

                Text {
                    anchors.centerIn: parent
                    text: sheet.connected || sheet.reconnecting ? "Disconnect" : "Reconnect"
                    color: linkButton.tint
                    font.pixelSize: 16
                    font.bold: true
                }
                TapHandler {
                    id: linkTap
                    onTapped: {
                        if (sheet.connected || sheet.reconnecting)
                            sheet.session.disconnectPhone()
                        else
                            sheet.session.reconnectPhone()
                        sheet.close()
                    }
                }
            }
            Item { width: 1; height: 16 }
        }
    }

    component MenuDivider: Rectangle {
        x: 48
        width: parent ? parent.width - 48 : 0
        height: 1
        color: CV.alpha("white", 0.05)
    }

    component MenuRow: Item {
        id: row

        property string glyph
        property color glyphColor
        property string title
        property string subtitle
        property string badge
        property string trailingText

        signal tapped()

        width: parent ? parent.width : 0
        height: Math.max(56, texts.implicitHeight + 24)

        Rectangle {
            anchors.fill: parent
            color: CV.alpha("white", 0.05)
            visible: rowTap.pressed
        }
        Glyph {
            id: lead
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.glyph
            size: 24
            color: row.glyphColor
        }
        Column {
            id: texts
            anchors.left: lead.right
            anchors.leftMargin: 16
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: row.title
                color: "white"
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: row.subtitle !== ""
                text: row.subtitle
                color: sheet.grey
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Rectangle {
                visible: row.badge !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 6
                radius: 12
                color: CV.alpha("#18D2C2", 0.2)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.badge
                    color: "#18D2C2"
                    font.pixelSize: 11
                    font.bold: true
                }
            }
            Text {
                visible: row.trailingText !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: row.trailingText
                color: sheet.grey
                font.pixelSize: 13
            }
            Glyph {
                visible: row.badge === ""
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: sheet.grey
            }
        }
        TapHandler {
            id: rowTap
            onTapped: row.tapped()
        }
    }
}
