import QtQuick
import QtQuick.Controls
import Corvanta

// The context menu of one page: rename, auto-switch target and, while there is more than one
// page, delete.
Menu {
    id: menu
    objectName: "pageMenu"

    property int pageCount: 0
    property string deckId
    property string deckName
    property string targetApp

    signal renameRequested(string deckId, string name)
    signal targetAppRequested(string deckId, string app)
    signal deleteRequested(string deckId)

    function openFor(item, deckId, name, targetApp, x, y) {
        menu.deckId = deckId
        menu.deckName = name
        menu.targetApp = targetApp
        popup(item, x, y)
    }

    MenuItem {
        objectName: "menuRename"
        text: "Rename Page"
        onTriggered: menu.renameRequested(menu.deckId, menu.deckName)
    }
    MenuItem {
        objectName: "menuTargetApp"
        text: "Auto-switch App..."
        onTriggered: menu.targetAppRequested(menu.deckId, menu.targetApp)
    }
    MenuItem {
        id: deleteItem
        objectName: "menuDelete"
        text: "Delete Page"
        visible: menu.pageCount > 1
        height: visible ? implicitHeight : 0
        palette.windowText: "#EF4444"
        contentItem: Label {
            leftPadding: deleteItem.leftPadding
            text: deleteItem.text
            color: "#EF4444"
            verticalAlignment: Text.AlignVCenter
        }
        onTriggered: menu.deleteRequested(menu.deckId)
    }
}
