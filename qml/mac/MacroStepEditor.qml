import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// A macro's steps, each a card with its action drop-down, a remove button and the step's own form.
// Every change reports the whole new list of steps.
ColumnLayout {
    id: editor

    required property var steps
    property var decks: []

    signal stepsEdited(var steps)

    spacing: 10
    Layout.fillWidth: true

    InspectorCaption {
        text: "Steps"
        Layout.fillWidth: true
    }

    Repeater {
        model: editor.steps.length
        delegate: Rectangle {
            id: card
            required property int index
            readonly property var step: editor.steps[index]
            readonly property string stepType: TileEditing.stepType(step)
            readonly property var stepConfig: step && typeof step.config === "object" && step.config !== null ? step.config : ({})

            objectName: "step_" + index
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 20
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.04)
            border.color: Qt.rgba(1, 1, 1, 0.1)

            ColumnLayout {
                id: cardColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8

                RowLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    Label {
                        text: (card.index + 1) + "."
                        color: CV.theme.secondaryText
                        font.weight: Font.Bold
                    }
                    ActionTypeChoice {
                        objectName: "stepType"
                        forSteps: true
                        value: card.stepType
                        onChosen: (type) => editor.stepsEdited(TileEditing.withStepType(editor.steps, card.index, type))
                    }
                    ToolButton {
                        objectName: "removeStep"
                        text: "\u00D7"
                        font.pixelSize: 18
                        ToolTip.visible: hovered
                        ToolTip.text: "Remove step"
                        Accessible.name: "Remove step " + (card.index + 1)
                        onClicked: editor.stepsEdited(TileEditing.withoutStep(editor.steps, card.index))
                    }
                }

                // The step's form, loaded by address: the form itself holds this editor.
                Loader {
                    id: stepForm
                    Layout.fillWidth: true
                    Component.onCompleted: setSource(Qt.resolvedUrl("MacConfigFields.qml"), {
                        nested: true, actionType: card.stepType, config: card.stepConfig, decks: editor.decks
                    })
                    onLoaded: {
                        item.actionType = Qt.binding(() => card.stepType)
                        item.config = Qt.binding(() => card.stepConfig)
                        item.decks = Qt.binding(() => editor.decks)
                        item.edited.connect((config) =>
                            editor.stepsEdited(TileEditing.withStepConfig(editor.steps, card.index, config)))
                    }
                }
            }
        }
    }

    Button {
        objectName: "addStep"
        text: "Add sub-action"
        icon.source: ""
        flat: true
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 6
            Item { Layout.fillWidth: true }
            Glyph { name: "add"; size: 18; color: "#18D2C2" }
            Label { text: "Add sub-action"; color: "#18D2C2"; font.weight: Font.Medium }
            Item { Layout.fillWidth: true }
        }
        onClicked: editor.stepsEdited(TileEditing.withNewStep(editor.steps))
    }
}
