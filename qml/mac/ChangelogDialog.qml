import QtQuick
import QtQuick.Controls
import Corvanta

// The release notes in a modal dialog of their own: the sheet draws everything, the dialog nothing.
// It stays inside the window with room around it; the notes scroll when they need more.
Popup {
    id: dialog
    objectName: "changelogDialog"

    required property AppStore store

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight

    contentItem: Loader {
        active: dialog.visible
        focus: true
        sourceComponent: ChangelogSheet {
            store: dialog.store
            floating: true
            onCloseRequested: dialog.close()
        }
    }
}
