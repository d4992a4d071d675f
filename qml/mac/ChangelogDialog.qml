import QtQuick
import QtQuick.Controls
import Corvanta

// The release notes in a modal dialog of their own: the sheet draws everything, the dialog nothing.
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

    contentItem: Loader {
        active: dialog.visible
        sourceComponent: ChangelogSheet {
            store: dialog.store
            onCloseRequested: dialog.close()
        }
    }
}
