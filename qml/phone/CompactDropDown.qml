import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// A compact drop-down on a dark fill with rounded corners and no border line; its menu shares the
// fill.
ComboBox {
    id: combo

    implicitHeight: 44
    leftPadding: 12
    rightPadding: 36
    font.pixelSize: 14
    Material.background: "#111827"
    Material.foreground: "white"

    contentItem: Text {
        text: combo.displayText
        color: "white"
        font: combo.font
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Glyph {
        x: combo.width - width - 10
        anchors.verticalCenter: parent.verticalCenter
        name: "arrow_drop_down"
        size: 24
        color: CV.alpha("white", 0.54)
    }
    background: Rectangle {
        radius: 8
        color: "#111827"
    }
    popup.background: Rectangle {
        radius: 8
        color: "#111827"
    }
    // Material's row, without the ripple it lays over the highlight: on that double wash the
    // current choice's accent no longer reads.
    delegate: MenuItem {
        id: choice
        width: ListView.view.width
        text: combo.textRole ? (Array.isArray(combo.model) ? modelData[combo.textRole] : model[combo.textRole]) : modelData
        Material.foreground: combo.currentIndex === index ? CV.theme.accent : CV.theme.text
        highlighted: combo.highlightedIndex === index
        hoverEnabled: combo.hoverEnabled
        background: Rectangle {
            implicitWidth: 200
            implicitHeight: choice.Material.menuItemHeight
            color: choice.highlighted || choice.down ? choice.Material.listHighlightColor : "transparent"
        }
    }
}
