import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The drop-down of action types: the inspector's, with icons, or a macro step's, without macro
// and without icons. Reports the chosen type's name.
ComboBox {
    id: box

    required property string value
    property bool forSteps: false

    signal chosen(string type)

    model: TileEditing.actionChoices(forSteps)
    textRole: "label"
    valueRole: "value"
    currentIndex: {
        for (let i = 0; i < model.length; ++i) {
            if (model[i].value === value)
                return i
        }
        return -1
    }
    displayText: currentIndex < 0 ? "" : currentText
    Layout.fillWidth: true
    onActivated: (index) => box.chosen(box.model[index].value)

    contentItem: RowLayout {
        spacing: 8
        Glyph {
            visible: !box.forSteps && box.currentIndex >= 0
            name: box.currentIndex >= 0 ? CV.iconFor(box.model[box.currentIndex].icon) : ""
            size: 18
            color: box.palette.text
            Layout.leftMargin: 12
        }
        Label {
            text: box.displayText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.leftMargin: box.forSteps ? 12 : 0
        }
    }

    delegate: ItemDelegate {
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        contentItem: RowLayout {
            spacing: 10
            Glyph {
                visible: !box.forSteps
                name: CV.iconFor(modelData.icon)
                size: 18
                color: box.palette.text
            }
            Label {
                text: modelData.label
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
