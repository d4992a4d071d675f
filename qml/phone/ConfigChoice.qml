import QtQuick
import QtQuick.Controls
import Corvanta

// One configuration value chosen from a list: a label over a compact drop-down. It shows the
// stored value, else the default; no choice at all when neither names an item.
Column {
    id: choice

    property string label
    property string key
    property string defaultValue
    // [{text, value}]
    property var items: []
    property var config: ({})

    signal valueEdited(string key, var value)

    readonly property string current: config[key] === undefined || config[key] === null ? defaultValue : String(config[key])
    readonly property int currentIndex: {
        for (let i = 0; i < items.length; ++i) {
            if (String(items[i].value) === current)
                return i
        }
        return -1
    }

    objectName: "choice_" + key
    spacing: 6

    Text {
        text: choice.label
        color: CV.alpha("white", 0.7)
        font.pixelSize: 13
    }

    CompactDropDown {
        objectName: "combo"
        width: parent.width
        model: choice.items
        textRole: "text"
        currentIndex: choice.currentIndex
        onActivated: index => choice.valueEdited(choice.key, choice.items[index].value)
    }
}
