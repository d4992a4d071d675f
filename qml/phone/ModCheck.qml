import QtQuick
import QtQuick.Controls
import Corvanta

// A check box bound to a boolean configuration value: checked only for the boolean true.
Item {
    id: mod

    property string label
    property string key
    property var config: ({})

    signal valueEdited(string key, var value)

    objectName: "mod_" + key
    implicitWidth: row.implicitWidth
    implicitHeight: 44

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Rectangle {
            objectName: "box"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 4
            color: mod.config[mod.key] === true ? "#18D2C2" : "transparent"
            border.color: mod.config[mod.key] === true ? "#18D2C2" : CV.alpha("white", 0.54)
            border.width: 2

            Glyph {
                anchors.centerIn: parent
                visible: mod.config[mod.key] === true
                name: "check"
                size: 18
                color: "#06101D"
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: mod.label
            color: "white"
            font.pixelSize: 13
        }
    }

    TapHandler {
        onTapped: mod.valueEdited(mod.key, !(mod.config[mod.key] === true))
    }
}
