import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// A one-field dialog about a page ("Rename Page", "Auto-switch Target"): the field is prefilled and
// focused; "Save" or Enter hands its text over, "Cancel" or Escape leaves everything as it was.
Dialog {
    id: dialog

    property string hint
    property string note
    property string deckId

    signal saved(string deckId, string text)

    function openFor(deckId, text) {
        dialog.deckId = deckId
        field.text = text
        open()
    }

    function save() {
        saved(deckId, field.text)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 360
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    closePolicy: Popup.CloseOnEscape

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6

        TextField {
            id: field
            objectName: "dialogField"
            Layout.fillWidth: true
            placeholderText: dialog.hint
            placeholderTextColor: CV.theme.secondaryText
            // The dialog opens with the name selected: dark ink on the accent selection, as on buttons.
            selectedTextColor: CV.theme.onAccent
            onAccepted: dialog.save()
        }
        Label {
            visible: dialog.note !== ""
            text: dialog.note
            opacity: 0.7
            font.pixelSize: 12
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "dialogCancel"
            text: "Cancel"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        AccentButton {
            objectName: "dialogSave"
            text: "Save"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: dialog.save()
        onRejected: dialog.close()
    }
}
