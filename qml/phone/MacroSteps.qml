import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The steps of a macro: one box per step with its action and that action's own form, and a button
// that appends a step. Every change hands the whole new step list to stepsEdited().
Column {
    id: macro
    objectName: "macroSteps"

    property var config: ({})
    property var decks: []
    property var catalog: PhoneCatalog.entries

    signal stepsEdited(var steps)

    readonly property var steps: Array.isArray(config.actions) ? config.actions : []
    // One item per action type with a catalog entry, in the order of first entries, macros excepted.
    readonly property var typeItems: {
        const items = []
        const seen = {}
        for (const entry of catalog) {
            if (seen[entry.type] || entry.type === "macro")
                continue
            seen[entry.type] = true
            items.push({ text: entry.type === "media" ? "Media" : entry.label, value: entry.type })
        }
        return items
    }

    spacing: 8

    function _entryFor(type) {
        for (const entry of catalog) {
            if (entry.type === type)
                return entry
        }
        return null
    }

    function _replace(index, step) {
        const next = steps.slice()
        next[index] = step
        stepsEdited(next)
    }

    function _stepType(step) {
        return step && typeof step === "object" ? PhoneCatalog.typeName(step.type) : "openApp"
    }

    // By count, so that editing a step keeps its fields (and the one being typed in).
    Repeater {
        model: macro.steps.length

        Rectangle {
            id: stepBox
            objectName: "step_" + index
            required property int index
            readonly property var modelData: macro.steps[index]
            readonly property string type: macro._stepType(modelData)
            readonly property var stepConfig: modelData && typeof modelData.config === "object" && modelData.config !== null
                                              ? Object.assign({}, modelData.config) : ({})
            width: macro.width
            height: stepColumn.height + 20
            radius: 8
            color: CV.alpha("white", 0.05)

            Column {
                id: stepColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8

                Row {
                    width: parent.width
                    spacing: 4

                    ConfigChoice {
                        width: parent.width - remove.width - 4
                        label: "Action"
                        key: "type"
                        defaultValue: "openApp"
                        items: macro.typeItems
                        config: ({ type: stepBox.type })
                        onValueEdited: (key, value) => {
                            const entry = macro._entryFor(value)
                            macro._replace(stepBox.index, { type: value, config: entry ? Object.assign({}, entry.config) : {} })
                        }
                    }
                    ToolButton {
                        id: remove
                        objectName: "removeStep"
                        anchors.bottom: parent.bottom
                        width: 44
                        height: 44
                        contentItem: Glyph {
                            name: "close"
                            size: 22
                            color: Material.color(Material.Red)
                        }
                        onClicked: {
                            const next = macro.steps.slice()
                            next.splice(stepBox.index, 1)
                            macro.stepsEdited(next)
                        }
                    }
                }

                // The step's own form; loaded by name, as this file is part of that form itself.
                Loader {
                    id: stepForm
                    width: parent.width
                    source: "ConfigFields.qml"
                    onLoaded: {
                        item.width = Qt.binding(() => stepForm.width)
                        item.decks = Qt.binding(() => macro.decks)
                        item.tile = Qt.binding(() => ({ id: "temp", label: "temp", icon: "zap", color: "ink",
                                                         actionType: stepBox.type, actionConfig: stepBox.stepConfig }))
                    }
                    Connections {
                        target: stepForm.item
                        function onEdited(tile) {
                            macro._replace(stepBox.index, { type: stepBox.type, config: tile.actionConfig })
                        }
                    }
                }
            }
        }
    }

    Button {
        objectName: "addStep"
        flat: true
        icon.source: ""
        Material.foreground: "#18D2C2"
        contentItem: Row {
            spacing: 6
            Glyph { name: "add"; size: 20; color: "#18D2C2"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Add sub-action"
                color: "#18D2C2"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        onClicked: {
            const entry = macro._entryFor("openApp")
            macro.stepsEdited(macro.steps.concat([{ type: "openApp", config: entry ? Object.assign({}, entry.config) : {} }]))
        }
    }
}
