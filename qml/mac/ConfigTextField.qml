import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// One field of the action form, bound to one configuration key: shows the key's value as text and
// reports every keystroke. A number field stores the text as a whole number (0 when it is none).
ColumnLayout {
    id: field

    required property string key
    required property string caption
    required property var config
    property string hint: ""
    property bool multiline: false
    property bool monospace: false
    property bool number: false

    // The configuration with this field's key replaced.
    signal edited(var config)

    readonly property string shown: {
        const value = config ? config[key] : undefined
        if (value === undefined || value === null)
            return ""
        return typeof value === "object" ? JSON.stringify(value) : String(value)
    }
    readonly property Item input: multiline ? area : line

    function _report(text) {
        const copy = Object.assign({}, config)
        copy[key] = number ? TileEditing.wholeNumber(text) : text
        edited(copy)
    }

    spacing: 6
    Layout.fillWidth: true

    InspectorCaption {
        text: field.caption
        Layout.fillWidth: true
    }

    TextField {
        id: line
        objectName: field.multiline ? "" : "field_" + field.key
        visible: !field.multiline
        Layout.fillWidth: true
        text: field.shown
        placeholderText: field.hint
        placeholderTextColor: CV.theme.secondaryText
        font.family: field.monospace ? "monospace" : font.family
        selectByMouse: true
        onTextEdited: field._report(text)
    }

    ScrollView {
        visible: field.multiline
        Layout.fillWidth: true
        // Grows with its text up to six lines, then scrolls.
        Layout.preferredHeight: Math.min(area.implicitHeight, area.font.pixelSize * 1.4 * 6 + area.topPadding + area.bottomPadding)

        TextArea {
            id: area
            objectName: field.multiline ? "field_" + field.key : ""
            text: field.shown
            placeholderText: field.hint
            placeholderTextColor: CV.theme.secondaryText
            wrapMode: TextEdit.Wrap
            font.family: field.monospace ? "monospace" : font.family
            selectByMouse: true
            // A tab moves on to the next field rather than into the text.
            KeyNavigation.priority: KeyNavigation.BeforeItem
            Keys.onTabPressed: (event) => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
            Keys.onBacktabPressed: (event) => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
            onTextChanged: if (activeFocus && text !== field.shown) field._report(text)
        }
    }
}
