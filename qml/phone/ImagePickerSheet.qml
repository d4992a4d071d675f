import QtQuick
import QtQuick.Controls
import Qt.labs.folderlistmodel
import Corvanta

// Chooses a picture in the app's own look: starts in the pictures folder, lists folders first, then
// pictures with their sizes, one per row.
Popup {
    id: sheet
    objectName: "imagePickerSheet"

    signal chosen(url file)

    property url startFolder: TileEditing.picturesFolder

    function openHere() {
        folders.folder = startFolder
        open()
    }

    function _size(bytes) {
        if (bytes < 1024)
            return bytes + " B"
        if (bytes < 1024 * 1024)
            return Math.round(bytes / 1024) + " KB"
        return (bytes / (1024 * 1024)).toFixed(1) + " MB"
    }

    parent: Overlay.overlay
    x: 12
    y: 48
    width: parent ? parent.width - 24 : 360
    height: parent ? parent.height - 96 : 600
    modal: true
    focus: true
    padding: 0
    Overlay.modal: Scrim {}
    background: Rectangle {
        radius: 20
        color: CV.theme.surface
        border.color: CV.theme.divider
        border.width: 1
    }

    FolderListModel {
        id: folders
        nameFilters: TileEditing.imageNameFilters
        showDirsFirst: true
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    contentItem: Item {
        Row {
            id: header
            x: 8
            y: 8
            width: parent.width - 16
            height: 48
            spacing: 4

            GlyphButton {
                objectName: "imagePickerUp"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "arrow_upward"
                color: CV.theme.text
                enabled: folders.parentFolder.toString() !== ""
                opacity: enabled ? 1 : 0.4
                onClicked: folders.folder = folders.parentFolder
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 2 * 44 - 2 * parent.spacing
                text: decodeURIComponent(folders.folder.toString().replace(/^file:\/\//, ""))
                textFormat: Text.PlainText
                color: CV.theme.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideLeft
            }
            GlyphButton {
                objectName: "imagePickerClose"
                anchors.verticalCenter: parent.verticalCenter
                glyph: "close_rounded"
                color: CV.theme.text
                onClicked: sheet.close()
            }
        }

        ListView {
            id: list
            objectName: "imagePickerList"
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            clip: true
            model: folders
            boundsBehavior: Flickable.StopAtBounds

            delegate: ItemDelegate {
                id: row
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                required property int fileSize
                width: ListView.view.width
                height: 52
                contentItem: Row {
                    spacing: 12
                    Glyph {
                        id: rowGlyph
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.fileIsDir ? "folder" : "image"
                        size: 22
                        color: row.fileIsDir ? CV.theme.accent : CV.theme.secondaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - rowGlyph.width - sizeText.width - 2 * parent.spacing
                        text: row.fileName
                        textFormat: Text.PlainText
                        color: CV.theme.text
                        font.pixelSize: 15
                        elide: Text.ElideMiddle
                    }
                    Text {
                        id: sizeText
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.fileIsDir ? 0 : implicitWidth
                        visible: !row.fileIsDir
                        text: sheet._size(row.fileSize)
                        color: CV.theme.secondaryText
                        font.pixelSize: 13
                    }
                }
                onClicked: {
                    if (fileIsDir) {
                        folders.folder = fileUrl
                    } else {
                        sheet.chosen(fileUrl)
                        sheet.close()
                    }
                }
            }

            Text {
                anchors.centerIn: parent
                visible: list.count === 0 && folders.status === FolderListModel.Ready
                text: "No pictures here"
                color: CV.theme.secondaryText
                font.pixelSize: 15
            }
        }
    }
}
