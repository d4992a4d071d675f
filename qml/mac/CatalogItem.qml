import QtQuick
import QtQuick.Controls
import Corvanta

// One action of the catalog: a 64 × 64 rounded box with the application's icon or the action's
// glyph, its label below on up to two lines.
Item {
    id: catalogItem

    property string label
    property string icon
    property string appPath
    property AppStore store: null

    implicitWidth: 64
    implicitHeight: box.height + 6 + caption.implicitHeight

    Rectangle {
        id: box
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(64, catalogItem.width)
        height: width
        radius: 16 * width / 64
        color: "#2A2A2C"

        Loader {
            anchors.centerIn: parent
            sourceComponent: catalogItem.appPath !== "" ? appIcon : glyph
        }
    }
    Label {
        id: caption
        objectName: "catalogLabel"
        anchors.top: box.bottom
        anchors.topMargin: 6
        width: parent.width
        text: catalogItem.label
        textFormat: Text.PlainText
        color: CV.alpha("white", 0.8)
        font.pixelSize: 11
        lineHeight: 0.95
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
    }

    Component {
        id: appIcon
        MacAppIcon {
            store: catalogItem.store
            appPath: catalogItem.appPath
            size: box.width
            fallback: Component {
                Glyph {
                    name: CV.iconFor("appWindow")
                    size: box.width / 2
                    color: CV.alpha("white", 0.4)
                }
            }
        }
    }
    Component {
        id: glyph
        Glyph {
            objectName: "catalogGlyph"
            name: CV.iconFor(catalogItem.icon)
            size: box.width / 2
            color: "white"
        }
    }
}
