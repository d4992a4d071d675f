import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A drop-down of the action form bound to one configuration key. It shows `fallback` while the
// key is absent, and no selection while the stored value is none of its choices; only a choice the
// user makes writes the key.
ColumnLayout {
    id: field

    required property string key
    required property string caption
    required property var config
    // [{text, value}]
    required property var choices
    property string fallback: ""
    // Maps the stored value to the one to show (e.g. to ignore case).
    property var normalize: (value) => value

    signal edited(var config)

    readonly property string stored: {
        const value = config ? config[key] : undefined
        return value === undefined || value === null ? fallback : normalize(String(value))
    }
    readonly property alias combo: box

    spacing: 6
    Layout.fillWidth: true

    InspectorCaption {
        text: field.caption
        Layout.fillWidth: true
    }

    ComboBox {
        id: box
        objectName: "choice_" + field.key
        Layout.fillWidth: true
        model: field.choices
        textRole: "text"
        valueRole: "value"
        currentIndex: {
            for (let i = 0; i < field.choices.length; ++i) {
                if (field.choices[i].value === field.stored)
                    return i
            }
            return -1
        }
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: (index) => {
            const copy = Object.assign({}, field.config)
            copy[field.key] = field.choices[index].value
            field.edited(copy)
        }
    }
}
