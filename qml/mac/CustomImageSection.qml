import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Corvanta

// The tile's own picture: a preview with "Remove" while there is one, and the two ways to set it,
// a picture file or a GIF from the GIF service.
ColumnLayout {
    id: section

    required property TileEditor editor
    required property AppStore store

    spacing: 8
    Layout.fillWidth: true

    TilePicture {
        id: picture
        base64: section.editor.customImage
    }

    RowLayout {
        Layout.fillWidth: true
        InspectorCaption {
            text: "Custom Image"
            Layout.fillWidth: true
        }
        BusyIndicator {
            objectName: "pictureBusy"
            running: section.editor.pictureBusy
            visible: running
            implicitWidth: 20
            implicitHeight: 20
        }
        Button {
            objectName: "removeImage"
            visible: section.editor.customImage !== ""
            text: "Remove"
            flat: true
            padding: 4
            implicitHeight: 28
            topInset: 0
            bottomInset: 0
            contentItem: Label {
                text: "Remove"
                color: "#F87171"
                font.pixelSize: 12
                font.weight: Font.Medium
                font.underline: parent.visualFocus
            }
            onClicked: section.editor.removeCustomImage()
        }
    }

    Image {
        objectName: "customImagePreview"
        visible: section.editor.customImage !== ""
        Layout.preferredWidth: 64
        Layout.preferredHeight: 64
        source: picture.valid ? picture.source + "?radius=0.19" : ""
        sourceSize: Qt.size(64, 64)
        fillMode: Image.PreserveAspectCrop
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Button {
            objectName: "uploadImage"
            text: "Upload Image"
            font.capitalization: Font.MixedCase
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: fileDialog.open()
        }
        Button {
            objectName: "searchGiphy"
            text: "Search Giphy"
            font.capitalization: Font.MixedCase
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            onClicked: gifPicker.open()
        }
    }

    FileDialog {
        id: fileDialog
        objectName: "imageFileDialog"
        title: "Choose an image"
        fileMode: FileDialog.OpenFile
        nameFilters: TileEditing.imageNameFilters
        currentFolder: TileEditing.picturesFolder
        onAccepted: section.editor.uploadImage(selectedFile)
    }

    GifPickerSheet {
        id: gifPicker
        store: section.store
        parent: Overlay.overlay
        onChosen: (address) => section.editor.useGif(address)
    }
}
