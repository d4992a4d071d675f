import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

// The phone keyboard on the hidden field and the text dialog, with real key and input-method
// events, against a recorder in place of the link.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: recorderMaker
        RemoteInputRecorder {}
    }
    Component {
        id: keyboardMaker
        NativeKeyboard {}
    }
    Component {
        id: dialogMaker
        KeyboardInputDialog {}
    }
    Component {
        id: clipboardSourceMaker
        TextEdit {}
    }
    InputMethodDriver {
        id: inputMethod
    }

    TestCase {
        id: test
        name: "NativeKeyboard"
        when: windowShown

        property var recorder: null
        property var field: null

        function init() {
            recorder = createTemporaryObject(recorderMaker, root)
            field = createTemporaryObject(keyboardMaker, root, { remoteInput: recorder })
            field.forceActiveFocus()
            verify(field.activeFocus)
        }

        function sent() { return recorder.messages }
        function text(t) { return {"type": "remoteText", "text": t} }
        function shortcut(s) { return {"type": "remoteShortcut", "shortcut": s} }

        function verifyIdle() {
            compare(field.text, "\u200B")
            compare(field.cursorPosition, 1)
            compare(field.selectedText, "")
        }

        function test_keys_data() {
            return [
                { tag: "letter", keys: [Qt.Key_A], expected: [text("a")] },
                { tag: "capital letter and digit", keys: ["B", "7"], expected: [text("B"), text("7")] },
                { tag: "Backspace on the idle field", keys: [Qt.Key_Backspace], expected: [shortcut("backspace")] },
                { tag: "Return", keys: [Qt.Key_Return], expected: [shortcut("returnKey")] },
                { tag: "Enter", keys: [Qt.Key_Enter], expected: [shortcut("returnKey")] },
                { tag: "a word, letter by letter",
                  keys: [Qt.Key_H, Qt.Key_I, Qt.Key_Space, Qt.Key_Backspace, Qt.Key_Backspace],
                  expected: [text("h"), text("i"), text(" "), shortcut("backspace"), shortcut("backspace")] },
                // The cursor put before the space must not let the space itself be typed.
                { tag: "after the cursor wandered", keys: [Qt.Key_Left, Qt.Key_Home, Qt.Key_X],
                  expected: [text("x")] },
                { tag: "after select all", keys: [[Qt.Key_A, Qt.ControlModifier], Qt.Key_Y],
                  expected: [text("y")] },
            ]
        }
        function test_keys(data) {
            for (const key of data.keys) {
                if (Array.isArray(key))
                    keyClick(key[0], key[1])
                else
                    keyClick(key)
            }
            compare(sent(), data.expected)
            verifyIdle()
        }

        function test_inputMethod_data() {
            return [
                { tag: "accented letter composed",
                  steps: [["compose", "´"], ["compose", "é"], ["commit", "é"]], expected: [text("é")] },
                { tag: "word with its trailing blank in one step",
                  steps: [["commit", "hello "]], expected: [text("hello ")] },
                { tag: "emoji with a skin tone", steps: [["commit", "👍🏽"]], expected: [text("👍🏽")] },
                { tag: "flag", steps: [["commit", "🇫🇷"]], expected: [text("🇫🇷")] },
                // A syllable committed while the next one is already being composed.
                { tag: "commit with the next composition under way",
                  steps: [["compose", "ㄱ"], ["compose", "가"], ["commit", "가", "ㄴ"], ["compose", "나"],
                          ["commit", "나"]],
                  joined: "가나" },
                { tag: "composition abandoned", steps: [["compose", "ka"], ["commit", ""]], expected: [] },
            ]
        }
        function test_inputMethod(data) {
            for (const step of data.steps) {
                if (step[0] === "compose") {
                    inputMethod.compose(field, step[1])
                    // Nothing leaves while the text is still being composed.
                    compare(field.inputMethodComposing, step[1].length > 0)
                } else {
                    inputMethod.commit(field, step[1], step[2] || "")
                }
            }
            if (data.joined !== undefined) {
                for (const m of recorder.messages)
                    compare(m.type, "remoteText")
                compare(recorder.messages.map(m => m.text).join(""), data.joined)
            } else {
                compare(sent(), data.expected)
            }
            verifyIdle()
        }

        function test_paste() {
            const source = createTemporaryObject(clipboardSourceMaker, root, { text: "pasted words" })
            source.selectAll()
            source.copy()
            field.forceActiveFocus()
            keyClick(Qt.Key_V, Qt.ControlModifier)
            compare(sent(), [text("pasted words")])
            verifyIdle()
        }
    }

    TestCase {
        id: dialogTest
        name: "KeyboardInputDialog"
        when: windowShown

        property var recorder: null
        property var dialog: null

        function init() {
            recorder = createTemporaryObject(recorderMaker, root)
            dialog = createTemporaryObject(dialogMaker, root, { remoteInput: recorder })
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function field() { return findChild(dialog.contentItem, "keyboardInputField") }
        function button(name) { return findChild(dialog.footer, name) }

        function test_texts() {
            compare(dialog.title, "Type on PC/Mac")
            compare(field().placeholderText, "Enter text to type...")
            compare(button("keyboardInputCancel").text, "Cancel")
            compare(button("keyboardInputSend").text, "Send")
            verify(field().activeFocus)
        }

        function test_ways_out_data() {
            return [
                { tag: "Send", typed: "Hi there", how: "send", expected: [{"type": "remoteText", "text": "Hi there"}] },
                { tag: "Return in the field", typed: "ok", how: "return", expected: [{"type": "remoteText", "text": "ok"}] },
                { tag: "Send with nothing written", typed: "", how: "send", expected: [] },
                { tag: "Cancel", typed: "not this", how: "cancel", expected: [] },
            ]
        }
        function test_ways_out(data) {
            for (const c of data.typed)
                keyClick(c)
            compare(field().text, data.typed)
            if (data.how === "send")
                mouseClick(button("keyboardInputSend"))
            else if (data.how === "cancel")
                mouseClick(button("keyboardInputCancel"))
            else
                keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(recorder.messages, data.expected)
        }

        function test_reopens_empty() {
            keyClick("z")
            mouseClick(button("keyboardInputCancel"))
            tryCompare(dialog, "visible", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(field().text, "")
        }
    }
}
