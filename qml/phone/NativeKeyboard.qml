import QtQuick
import Corvanta

// The phone's own keyboard typing on the computer: an invisible one-pixel field that always holds
// one zero-width space with the cursor behind it. Whatever the keyboard does to the field goes out
// at once — new text as "remoteText", Return as "returnKey", erasing the space (Backspace) as
// "backspace" — and the field is put back. Text an input method is still composing is not part of the
// field's text; it leaves once, when it is committed.
TextEdit {
    id: field
    objectName: "nativeKeyboard"

    // Anything with send(message): the link to the computer, or a test's recorder.
    required property QtObject remoteInput

    readonly property string sentinel: "\u200B"

    width: 1
    height: 1
    opacity: 0
    text: sentinel
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.NoWrap
    // Each key must reach the field as it is pressed: no corrections, no suggestions held back.
    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhMultiLine
    persistentSelection: false

    function _reset() {
        text = sentinel
        cursorPosition = 1
    }

    function _relay() {
        if (text === sentinel) {
            // Idle; only the cursor may have wandered (arrow keys, select all).
            if (selectionStart !== 1 || selectionEnd !== 1)
                cursorPosition = 1
            return
        }
        if (text.length === 0) {
            remoteInput.send({"type": "remoteShortcut", "shortcut": "backspace"})
        } else {
            const typed = text.startsWith(sentinel) ? text.substring(1) : text.replace(sentinel, "")
            if (typed === "\n")
                remoteInput.send({"type": "remoteShortcut", "shortcut": "returnKey"})
            else if (typed.length > 0)
                remoteInput.send({"type": "remoteText", "text": typed})
        }
        _reset()
    }

    Component.onCompleted: cursorPosition = 1
    onTextChanged: _relay()
    onCursorPositionChanged: _relay()
    onSelectionStartChanged: _relay()
}
