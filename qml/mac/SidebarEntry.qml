import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// One information entry of the sidebar: a glyph, a text, and a trailing text or glyph.
ItemDelegate {
    id: entry

    property string glyph
    property string trailingText
    property string trailingGlyph

    Layout.fillWidth: true
    implicitHeight: 40
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: entry.down ? CV.alpha("white", 0.1) : entry.hovered ? CV.alpha("white", 0.06) : "transparent"
        border.color: entry.visualFocus ? "#18D2C2" : "transparent"
    }

    contentItem: RowLayout {
        spacing: 10

        Glyph {
            name: entry.glyph
            size: 18
            color: CV.alpha("white", 0.7)
        }
        Label {
            Layout.fillWidth: true
            text: entry.text
            color: CV.alpha("white", 0.85)
            font.pixelSize: 13
            elide: Text.ElideRight
        }
        Label {
            visible: entry.trailingText !== ""
            text: entry.trailingText
            textFormat: Text.PlainText
            color: CV.theme.secondaryText
            font.pixelSize: 12
        }
        Glyph {
            visible: entry.trailingGlyph !== ""
            name: entry.trailingGlyph
            size: 18
            color: CV.theme.secondaryText
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
