import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The configuration form of a tile's action: the fields, choices and check boxes its action type
// reads. Every edit hands a copy of the tile with the new configuration to edited().
Column {
    id: form
    objectName: "configFields"

    property var tile: null
    // Every deck as {id, name}, for "Go to deck".
    property var decks: []

    signal edited(var tile)

    readonly property var config: tile && tile.actionConfig ? tile.actionConfig : ({})
    readonly property string actionType: tile && tile.actionType ? tile.actionType : "openApp"
    // The form's shape changes only with the type, the chosen command or provider, and the decks;
    // a typed character must not rebuild the fields (and lose the one being typed in).
    readonly property string formKey: [actionType, _value(config, "obsCommand", "toggleRecord"),
        _value(config, "spotifyCommand", "playpause"), _value(config, "smartHomeProvider", "homeAssistant"),
        JSON.stringify(decks)].join("|")
    property var rows: []
    onFormKeyChanged: rows = _rowsFor(actionType, config)
    Component.onCompleted: rows = _rowsFor(actionType, config)

    spacing: 10

    function _set(key, value) {
        const next = Object.assign({}, tile)
        next.actionConfig = Object.assign({}, config)
        next.actionConfig[key] = value
        edited(next)
    }

    function _value(cfg, key, defaultValue) {
        return cfg[key] === undefined || cfg[key] === null ? defaultValue : String(cfg[key])
    }

    // The form of each action type, top to bottom, from the description both tile editors share.
    function _rowsFor(type, cfg) {
        const rows = ActionForms.rows(type, cfg, decks, true)
        return rows.length > 0 ? rows : [{ kind: "none" }]
    }

    Repeater {
        model: form.rows

        Loader {
            id: row
            required property var modelData
            width: form.width
            sourceComponent: {
                switch (modelData.kind) {
                case "field": return fieldRow
                case "choice": return choiceRow
                case "modifiers": return modifiersRow
                case "obsHelp": return obsHelpCard
                case "macro": return macroSteps
                default: return nothingRow
                }
            }

            Component {
                id: fieldRow
                PhoneConfigTextField {
                    label: row.modelData.label
                    key: row.modelData.key
                    hint: row.modelData.hint
                    number: row.modelData.number
                    mono: row.modelData.mono
                    multiline: row.modelData.multiline
                    config: form.config
                    onValueEdited: (key, value) => form._set(key, value)
                }
            }
            Component {
                id: choiceRow
                ConfigChoice {
                    label: row.modelData.label
                    key: row.modelData.key
                    defaultValue: row.modelData.defaultValue
                    items: row.modelData.items
                    config: form.config
                    onValueEdited: (key, value) => form._set(key, value)
                }
            }
        }
    }

    Component {
        id: nothingRow
        Text {
            text: "No extra configuration needed."
            color: "#8A93A6"
            font.pixelSize: 13
        }
    }

    Component {
        id: modifiersRow
        Column {
            topPadding: 2
            spacing: 8

            Text {
                text: "Modifiers"
                color: "white"
                font.pixelSize: 13
                font.bold: true
            }
            RowLayout {
                width: parent.width
                Repeater {
                    model: [["Cmd", "hotkeyCmd"], ["Shift", "hotkeyShift"], ["Opt", "hotkeyOpt"], ["Ctrl", "hotkeyCtrl"]]
                    ModCheck {
                        required property var modelData
                        Layout.fillWidth: true
                        label: modelData[0]
                        key: modelData[1]
                        config: form.config
                        onValueEdited: (key, value) => form._set(key, value)
                    }
                }
            }
        }
    }

    Component {
        id: obsHelpCard
        ObsHelpCard {}
    }

    Component {
        id: macroSteps
        MacroSteps {
            config: form.config
            decks: form.decks
            onStepsEdited: steps => form._set("actions", steps)
        }
    }
}
