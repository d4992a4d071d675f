import QtQuick
import QtQuick.Controls
import Corvanta

// Where to find help and where to write.
Dialog {
    id: dialog
    objectName: "helpDialog"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    modal: true
    Overlay.modal: Scrim {}
    title: "Help & Feedback"

    Label {
        width: parent.width
        wrapMode: Text.Wrap
        text: "Guides and answers to common questions are on corvanta.app/help.\n\n"
              + "Found a problem or have an idea? Write to support@corvanta.app — we read every message."
    }

    footer: DialogButtonBox {
        Button {
            objectName: "helpClose"
            text: "Close"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        onRejected: dialog.close()
    }
}
