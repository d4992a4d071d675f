import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Corvanta

// One field of the action form, bound to one configuration key: shows the key's value as text and
// reports every keystroke. A number field takes digits only, so a slip of the finger is refused
// where it is typed instead of turning the stored number into 0; an emptied field keeps the value
// until the next digit.
ColumnLayout {
    id: field

    required property string key
    required property string caption
    required property var config
    property string hint: ""
    property bool multiline: false
    property bool monospace: false
    property bool number: false
    // A folder path that can also be chosen in the system's folder chooser.
    property bool browseFolder: false
    // A credential: shown masked.
    property bool secret: false

    // The configuration with this field's key replaced.
    signal edited(var config)

    readonly property string shown: {
        const value = config ? config[key] : undefined
        if (value === undefined || value === null)
            return ""
        return typeof value === "object" ? JSON.stringify(value) : String(value)
    }
    readonly property Item input: multiline ? area : line

    RegularExpressionValidator {
        id: digitsOnly
        regularExpression: /[0-9]*/
    }

    function _report(text) {
        if (number && text === "")
            return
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

    RowLayout {
        visible: !field.multiline
        Layout.fillWidth: true
        spacing: 6

        TextField {
            id: line
            objectName: field.multiline ? "" : "field_" + field.key
            Layout.fillWidth: true
            text: field.shown
            placeholderText: field.hint
            placeholderTextColor: CV.theme.secondaryText
            font.family: field.monospace ? "monospace" : font.family
            selectByMouse: true
            // Nine digits: whole numbers well past any delay or timer, and never past what is stored.
            validator: field.number ? digitsOnly : null
            maximumLength: field.number ? 9 : 32767
            inputMethodHints: field.number ? Qt.ImhDigitsOnly : field.secret ? Qt.ImhSensitiveData : Qt.ImhNone
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            onTextEdited: field._report(text)
        }

        Button {
            objectName: "browse_" + field.key
            readonly property var chooser: folderChooser.item
            visible: field.browseFolder
            text: "Browse…"
            font.capitalization: Font.MixedCase
            Accessible.name: "Choose a folder for " + field.caption
            onClicked: folderChooser.item.open()
        }
    }

    Loader {
        id: folderChooser
        visible: false  // holds only the chooser, which is not laid out
        active: field.browseFolder
        sourceComponent: FolderDialog {
            objectName: "folderDialog"
            title: "Choose a folder"
            currentFolder: TileEditing.folderUrl(field.shown)
            onAccepted: field._report(TileEditing.localPath(selectedFolder))
        }
    }

    ScrollView {
        visible: field.multiline
        Layout.fillWidth: true
        // The text wraps at the field's width, so its width never follows the text.
        implicitWidth: 120
        contentWidth: availableWidth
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
