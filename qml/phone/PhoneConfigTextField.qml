import QtQuick
import QtQuick.Controls
import Corvanta

// One configuration value as an editable text: a label over a field with a hint. Numbers are
// stored as integers (0 when the text is not one); everything else as text.
Column {
    id: field

    property string label
    property string key
    property string hint
    property bool number: false
    property bool mono: false
    property bool multiline: false
    property var config: ({})

    // Emitted with the value to store under key.
    signal valueEdited(string key, var value)

    readonly property string storedText: config[key] === undefined || config[key] === null ? "" : String(config[key])
    readonly property Item editor: multiline ? area : line

    spacing: 6
    objectName: "field_" + key

    // A value that changes from elsewhere (the form filled in late) shows, unless the user is typing.
    onStoredTextChanged: {
        if (!editor.activeFocus && editor.text !== storedText)
            editor.text = storedText
    }

    function _store(text) {
        if (number) {
            const parsed = /^\s*[-+]?\d+\s*$/.test(text) ? parseInt(text, 10) : 0
            valueEdited(key, parsed)
        } else {
            valueEdited(key, text)
        }
    }

    Text {
        text: field.label
        color: CV.alpha("white", 0.7)
        font.pixelSize: 13
    }

    TextField {
        id: line
        objectName: "input"
        visible: !field.multiline
        width: parent.width
        placeholderText: field.hint
        placeholderTextColor: CV.theme.secondaryText
        inputMethodHints: field.number ? Qt.ImhDigitsOnly : Qt.ImhNone
        font.family: field.mono ? "monospace" : font.family
        font.pixelSize: field.mono ? 13 : 15
        color: "white"
        Component.onCompleted: { text = field.storedText; cursorPosition = text.length }
        onTextEdited: field._store(text)
    }

    ScrollView {
        visible: field.multiline
        width: parent.width
        // Grows with its text up to six lines, then scrolls.
        height: Math.min(area.implicitHeight, area.topPadding + area.bottomPadding
                         + 6 * area.font.pixelSize * 1.35)

        TextArea {
            id: area
            objectName: "input"
            placeholderText: field.hint
            placeholderTextColor: CV.theme.secondaryText
            wrapMode: TextEdit.Wrap
            inputMethodHints: Qt.ImhMultiLine
            font.family: field.mono ? "monospace" : font.family
            font.pixelSize: field.mono ? 13 : 15
            color: "white"
            Component.onCompleted: { text = field.storedText; cursorPosition = text.length }
            onTextChanged: if (activeFocus || text !== field.storedText) field._store(text)
        }
    }
}
