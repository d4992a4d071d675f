import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The pairing dialog: 380 px of content with 24 px corners and a thin light outline. Its body
// closes it, or the "Close" button does.
Popup {
    id: dialog
    objectName: "pairingDialog"

    required property AppStore store

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 24
        color: "#1C1C1F"
        border.color: CV.alpha("white", 0.14)
        border.width: 1
    }

    contentItem: ColumnLayout {
        spacing: 12

        Loader {
            Layout.preferredWidth: 380
            active: dialog.opened || dialog.visible
            sourceComponent: PairingDialogContent {
                store: dialog.store
                onCloseRequested: dialog.close()
            }
        }
        Button {
            objectName: "pairingClose"
            Layout.alignment: Qt.AlignRight
            text: "Close"
            flat: true
            onClicked: dialog.close()
        }
    }
}
