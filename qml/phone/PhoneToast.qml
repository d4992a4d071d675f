import QtQuick
import Corvanta

// The floating message bar of the phone screens: an optional glyph and one message, shown for
// 2.2 s; a new message replaces the one shown.
Rectangle {
    id: toast
    objectName: "toast"

    property string message
    property string icon
    readonly property bool shown: hideTimer.running
    // White where it reads; on a light background (coral, amber) the text turns dark.
    readonly property color ink: CV.readableTextOn(color, "white")

    function show(text, background, glyph) {
        message = text
        icon = glyph ? glyph : ""
        color = background ? background : "#0B1020"
        hideTimer.restart()
    }

    implicitHeight: Math.max(48, row.implicitHeight + 28)
    radius: 12
    color: "#0B1020"
    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }

    Timer {
        id: hideTimer
        interval: 2200
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 10

        Glyph {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            visible: toast.icon !== ""
            name: toast.icon
            size: 18
            color: toast.ink
        }
        Text {
            objectName: "toastText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (glyph.visible ? glyph.width + parent.spacing : 0)
            text: toast.message
            textFormat: Text.PlainText
            color: toast.ink
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
