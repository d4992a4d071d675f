import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The first-use question for an action category: may the paired phone run actions of this kind on
// this computer? Emits `answered` once, with "allow", "refuse" or "dismissed".
Dialog {
    id: question

    required property string tileLabel
    required property string actionLabel
    required property string category
    // What will run, as the tile says it: the command line, the program path, the address.
    property string detail: ""

    signal answered(string answer)

    property bool _done: false
    function _answer(answer) {
        if (_done)
            return
        _done = true
        answered(answer)
        close()
    }

    objectName: "permissionQuestion"
    modal: true
    Overlay.modal: Scrim {}
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 480) - 48)
    title: qsTr("Allow actions from your phone?")

    contentItem: ColumnLayout {
        spacing: 10

        // The label comes from the phone: plain text, never markup.
        Label {
            objectName: "questionText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("Your phone wants to run \u201C%1\u201D, a %2 action.").arg(question.tileLabel).arg(question.actionLabel)
        }
        // The label is the phone's choice; this is what actually runs.
        Label {
            objectName: "detailText"
            Layout.fillWidth: true
            visible: question.detail !== ""
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            font.family: "monospace"
            text: qsTr("It will run: %1").arg(question.detail)
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            opacity: 0.7
            text: qsTr("Your answer applies to every action of this kind (%1) and is remembered.").arg(question.category)
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "refuseButton"
            text: qsTr("Don\u2019t Allow")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: question._answer("refuse")
        }
        AccentButton {
            objectName: "allowButton"
            text: qsTr("Allow")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    // Escape rejects the dialog too; only the button counts as a refusal.
    onAccepted: _answer("allow")
    onRejected: _answer("dismissed")
    onClosed: _answer("dismissed")
}
