import QtQuick
import QtQuick.Controls
import Corvanta

// "Action Type": every catalog entry in catalog order; a tap picks it.
Item {
    id: pickScreen
    objectName: "pickAction"

    signal back()
    signal picked(var entry)

    readonly property var entries: PhoneCatalog.entries

    CVAppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        label: "Action Type"
        onBack: pickScreen.back()
    }

    Flickable {
        id: flick
        objectName: "actionList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: card.height + 12 + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Rectangle {
            id: card
            x: 20
            y: 12
            width: flick.width - 40
            height: rows.height
            radius: 16
            color: CV.alpha("white", 0.04)
            border.color: CV.alpha("white", 0.08)
            border.width: 1

            Column {
                id: rows
                width: parent.width

                Repeater {
                    model: pickScreen.entries

                    Item {
                        id: row
                        objectName: "action_" + index
                        required property var modelData
                        required property int index
                        width: rows.width
                        height: 56

                        Rectangle {
                            visible: row.index > 0
                            x: 16
                            width: parent.width - 16
                            height: 1
                            color: CV.alpha("white", 0.08)
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 1
                            radius: 15
                            color: CV.alpha("white", 0.06)
                            visible: tap.pressed
                        }
                        Glyph {
                            id: glyph
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: CV.iconFor(row.modelData.icon)
                            size: 20
                            color: CV.alpha("white", 0.7)
                        }
                        Text {
                            anchors.left: glyph.right
                            anchors.leftMargin: 16
                            anchors.right: chevron.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.label
                            color: "white"
                            font.pixelSize: 16
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Glyph {
                            id: chevron
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right_rounded"
                            size: 20
                            color: "#8A93A6"
                        }
                        TapHandler {
                            id: tap
                            onTapped: pickScreen.picked(row.modelData)
                        }
                    }
                }
            }
        }
    }
}
