import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The action's own settings, in a form that depends on the action type. The rows come from the
// description both tile editors share (ActionForms); this file only draws them. It keeps nothing:
// every field shows the configuration it is given and reports the changed configuration through
// `edited`.
ColumnLayout {
    id: fields

    required property string actionType
    required property var config
    // {id, name} of every deck, for the deck switch.
    property var decks: []
    // A macro's step shows no step editor of its own: steps do not nest.
    property bool nested: false

    signal edited(var config)

    spacing: 12
    Layout.fillWidth: true

    readonly property var _described: ActionForms.rows(actionType, config ? config : ({}), decks, false)
        .filter(row => !(nested && row.kind === "macro"))
    // The rows, each as the JSON text of its description. Only rows from the first one that
    // changed are rebuilt (the type, the chosen command or provider, the decks): a keystroke
    // rebuilds nothing, and the drop-down whose choice brings new fields stays with its focus.
    ListModel { id: rowModel }
    function _adopt() {
        const next = _described.map(row => JSON.stringify(row))
        let same = 0
        while (same < next.length && same < rowModel.count && rowModel.get(same).shape === next[same])
            ++same
        if (rowModel.count > same)
            rowModel.remove(same, rowModel.count - same)
        for (let i = same; i < next.length; ++i)
            rowModel.append({ shape: next[i] })
    }
    on_DescribedChanged: _adopt()
    Component.onCompleted: _adopt()

    readonly property bool hasFields: rowModel.count > 0

    function _write(key, value) {
        const copy = Object.assign({}, config)
        copy[key] = value
        edited(copy)
    }

    // A positioner, not a layout, holds the rows: rows come and go with the form's shape.
    Column {
        id: rowColumn
        Layout.fillWidth: true
        visible: fields.hasFields
        spacing: fields.spacing

        Repeater {
            model: rowModel

            Loader {
                id: row
                required property string shape
                readonly property var modelData: JSON.parse(shape)
                width: rowColumn.width
                sourceComponent: {
                    switch (modelData.kind) {
                    case "field": return fieldRow
                    case "choice": return choiceRow
                    case "modifiers": return modifiersRow
                    case "hotkeyRecorder": return recorderRow
                    case "obsHelp": return obsRow
                    case "macro": return macroRow
                    default: return null
                    }
                }

                Component {
                    id: fieldRow
                    ConfigTextField {
                        key: row.modelData.key
                        caption: row.modelData.label
                        hint: row.modelData.hint
                        multiline: row.modelData.multiline
                        monospace: row.modelData.mono
                        number: row.modelData.number
                        browseFolder: row.modelData.browseFolder
                    secret: row.modelData.secret
                        config: fields.config
                        onEdited: (config) => fields.edited(config)
                    }
                }
                Component {
                    id: choiceRow
                    ConfigChoiceField {
                        key: row.modelData.key
                        caption: row.modelData.label
                        choices: row.modelData.items
                        fallback: row.modelData.defaultValue
                        config: fields.config
                        normalize: (value) => {
                            if (!row.modelData.lenient)
                                return value
                            const match = row.modelData.items.find(item => item.value.toUpperCase() === value.toUpperCase())
                            return match ? match.value : row.modelData.defaultValue
                        }
                        onEdited: (config) => fields.edited(config)
                    }
                }
                Component {
                    id: modifiersRow
                    ColumnLayout {
                        spacing: 4
                        InspectorCaption {
                            text: row.modelData.label
                            Layout.fillWidth: true
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 4
                            Repeater {
                                model: row.modelData.items
                                CheckBox {
                                    required property var modelData
                                    objectName: "mod_" + modelData.value
                                    text: modelData.text
                                    checked: fields.config ? fields.config[modelData.value] === true : false
                                    onToggled: fields._write(modelData.value, checked)
                                }
                            }
                        }
                    }
                }
                Component {
                    id: recorderRow
                    HotkeyRecorder {
                        caption: row.modelData.label
                        config: fields.config
                        onEdited: (config) => fields.edited(config)
                    }
                }
                Component {
                    id: obsRow
                    ObsSetupCard {}
                }
                Component {
                    id: macroRow
                    MacroStepEditor {
                        steps: Array.isArray(fields.config.actions) ? fields.config.actions : []
                        decks: fields.decks
                        onStepsEdited: (steps) => fields._write("actions", steps)
                    }
                }
            }
        }
    }

    Label {
        visible: !fields.hasFields
        text: "This action has no settings."
        color: Qt.rgba(1, 1, 1, 0.45)
        font.pixelSize: 12
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }
}
