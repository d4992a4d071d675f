import QtQuick
import QtQuick.Layouts
import Corvanta

// The QR scanner: the camera's picture under a dimmed frame, and codes read only inside the frame.
// A device without a camera says so and offers a picture of the code or its pairing link instead.
Rectangle {
    id: face
    objectName: "qrScannerFace"

    signal back()
    // Text read by the camera, several times a second while a code is in view.
    signal detected(string text)
    // A pairing link given on purpose: read from a picture or pasted.
    signal linkGiven(string text)
    signal toastRequested(string text)

    readonly property real windowSide: 0.7 * width
    readonly property rect scanWindow: Qt.rect((width - windowSide) / 2, (height - windowSide) / 2 - 40,
                                               windowSide, windowSide)
    readonly property bool hasCamera: scanner.available
    readonly property alias scanner: scanner

    color: "black"

    CameraQrScanner {
        id: scanner
        objectName: "cameraScanner"
        active: face.visible
        videoOutput: cameraView.item
        scanWindow: face.scanWindow
        onDetected: (text) => face.detected(text)
    }

    Loader {
        id: cameraView
        anchors.fill: parent
        active: scanner.available
        source: "CameraView.qml"
    }

    ScannerOverlayPainter {
        anchors.fill: parent
        scanWindow: face.scanWindow
    }

    // Without a camera: the frame says so, and the other two ways sit beneath it.
    ColumnLayout {
        objectName: "noCameraMessage"
        visible: !scanner.available || scanner.errorString !== ""
        x: face.scanWindow.x + 16
        width: face.scanWindow.width - 32
        anchors.verticalCenter: undefined
        y: face.scanWindow.y + (face.scanWindow.height - height) / 2
        spacing: 12

        Glyph {
            Layout.alignment: Qt.AlignHCenter
            name: "no_photography"
            size: 40
            color: CV.alpha("white", 0.6)
        }
        Text {
            Layout.fillWidth: true
            text: scanner.available ? "The camera cannot be used: " + scanner.errorString
                                    : "This device has no camera."
            textFormat: Text.PlainText
            color: CV.alpha("white", 0.87)
            font.pixelSize: 16
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    ColumnLayout {
        visible: !scanner.available || scanner.errorString !== ""
        x: face.scanWindow.x
        y: face.scanWindow.y + face.scanWindow.height + 24
        width: face.scanWindow.width
        spacing: 12

        CVButton {
            objectName: "openImageButton"
            label: pictureReader.busy ? "Reading the picture\u2026" : "Open an image\u2026"
            expand: true
            enabled: !pictureReader.busy
            onClicked: pictureDialog.openHere()
        }
        CVButton {
            objectName: "pasteLinkButton"
            label: "Paste a pairing link"
            secondary: true
            expand: true
            onClicked: pasteDialog.open()
        }
    }

    RowLayout {
        x: 16
        y: 12
        width: face.width - 32
        height: 48

        GlyphButton {
            objectName: "scannerBackButton"
            glyph: "arrow_back_ios_new_rounded"
            implicitWidth: 48
            implicitHeight: 48
            background: Rectangle {
                radius: 24
                color: CV.alpha("black", 0.54)
            }
            onClicked: face.back()
        }
        Text {
            Layout.fillWidth: true
            Layout.rightMargin: 48  // centred on the face, not on what is left of the row
            text: "Scan QR Code"
            color: "white"
            font.pixelSize: 18
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        x: 24
        width: face.width - 48
        height: hint.implicitHeight + 24
        radius: 12
        color: CV.alpha("black", 0.54)

        Text {
            id: hint
            x: 16
            y: 12
            width: parent.width - 32
            text: scanner.available && scanner.errorString === ""
                  ? "Align the QR code on your computer screen within the frame to pair automatically."
                  : "Open a picture of the QR code on your computer screen, or paste its pairing link."
            color: "#DDFFFFFF"
            font.pixelSize: 14
            lineHeight: 1.4
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    QrPictureReader {
        id: pictureReader
        onFinished: (text, opened) => {
            if (!opened)
                face.toastRequested("That file could not be opened as a picture.")
            else if (text === "")
                face.toastRequested("No QR code found in that picture.")
            else
                face.linkGiven(text)
        }
    }

    // In the app's own look, starting in the pictures folder.
    ImagePickerSheet {
        id: pictureDialog
        onChosen: (file) => pictureReader.read(file)
    }

    PasteLinkDialog {
        id: pasteDialog
        onLinkPasted: (text) => face.linkGiven(text)
    }
}
