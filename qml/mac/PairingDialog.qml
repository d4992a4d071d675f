import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The pairing dialog: 380 px of content with 24 px corners and a thin light outline, all drawn by
// its body, which also holds the one close control.
Popup {
    id: dialog
    objectName: "pairingDialog"

    required property AppStore store

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: null

    contentItem: Loader {
        active: dialog.opened || dialog.visible
        focus: true
        sourceComponent: PairingDialogContent {
            store: dialog.store
            onCloseRequested: dialog.close()
        }
    }
}
