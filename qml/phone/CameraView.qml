import QtQuick
import QtMultimedia

// The camera's picture, filling the scanner face and cropped to cover it.
VideoOutput {
    fillMode: VideoOutput.PreserveAspectCrop
}
