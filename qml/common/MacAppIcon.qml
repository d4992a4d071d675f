import QtQuick
import Corvanta

// An application's own icon in a square with rounded corners. It asks the store once (answers are
// kept for the whole process), shows a small spinner meanwhile, and the fallback when the
// application has no icon or its icon is not a picture.
Item {
    id: icon

    property AppStore store: null
    property string appPath
    property real size: 48
    property Component fallback: null

    readonly property bool loading: loader.loading

    implicitWidth: size
    implicitHeight: size

    AppIconLoader {
        id: loader
        store: icon.store
        appPath: icon.appPath
    }

    Spinner {
        objectName: "appIconSpinner"
        anchors.centerIn: parent
        width: 14
        height: 14
        strokeWidth: 1.5
        color: CV.alpha("white", 0.24)
        visible: loader.loading
    }

    Image {
        id: image
        objectName: "appIconImage"
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        source: loader.hasIcon ? loader.source + "?radius=0.22" : ""
        sourceSize: Qt.size(Math.ceil(icon.size), Math.ceil(icon.size))
        visible: !loader.loading && status === Image.Ready
    }

    Loader {
        objectName: "appIconFallback"
        anchors.centerIn: parent
        active: !loader.loading && (!loader.hasIcon || image.status === Image.Error)
        sourceComponent: icon.fallback
    }
}
