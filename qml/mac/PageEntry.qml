import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// One page of the sidebar's list: its miniature, name and "Page N · tiles/8". A click makes it
// the active page; a right click (or the menu key) asks for its context menu.
Rectangle {
    id: entry

    required property int index
    required property string deckId
    required property string name
    required property int tileCount
    required property bool isActive
    required property string targetApp
    required property var miniature
    property AppStore store: null

    signal selected()
    signal menuRequested(real x, real y)

    objectName: "page_" + deckId
    implicitHeight: 52
    radius: 12
    color: isActive ? CV.alpha("white", 0.1) : hover.hovered ? CV.alpha("white", 0.04) : "transparent"
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Keys.onReturnPressed: selected()
    Keys.onSpacePressed: selected()
    Keys.onMenuPressed: menuRequested(24, height / 2)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        PageMiniature {
            objectName: "miniature"
            slotsShown: entry.miniature
            store: entry.store
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: entry.name
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
                font.weight: entry.isActive ? Font.DemiBold : Font.Normal
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                objectName: "pageSubtitle"
                Layout.fillWidth: true
                text: "Page " + (entry.index + 1) + " · " + entry.tileCount + "/8"
                color: CV.theme.secondaryText
                font.pixelSize: 11
                elide: Text.ElideRight
            }
        }
        Glyph {
            visible: entry.targetApp !== ""
            name: "sync"
            size: 14
            color: CV.theme.secondaryText
            ToolTip.visible: autoHover.hovered
            ToolTip.text: "Switches to this page with " + entry.targetApp
            HoverHandler { id: autoHover }
        }
    }

    FocusRing {
        shown: entry.activeFocus
        controlRadius: entry.radius
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            entry.forceActiveFocus()
            entry.selected()
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => entry.menuRequested(eventPoint.position.x, eventPoint.position.y)
    }
}
