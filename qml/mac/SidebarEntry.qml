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
    // A text too long for the sidebar takes a second line rather than being cut.
    implicitHeight: Math.max(40, implicitContentHeight + 12)
    leftPadding: 10
    rightPadding: 8
    hoverEnabled: true
    // Item delegates take no focus by default; these are the sidebar's buttons and Tab reaches them.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 10
        color: entry.down ? CV.alpha("white", 0.1) : entry.hovered ? CV.alpha("white", 0.06) : "transparent"

        FocusRing {
            shown: entry.visualFocus
            controlRadius: 10
        }
    }

    contentItem: RowLayout {
        spacing: 8

        Glyph {
            name: entry.glyph
            size: 18
            color: CV.alpha("white", 0.7)
        }
        Label {
            objectName: "entryText"
            Layout.fillWidth: true
            text: entry.text
            color: CV.alpha("white", 0.85)
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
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
