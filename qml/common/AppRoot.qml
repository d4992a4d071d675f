import QtQuick
import QtQuick.Controls

// The program's one window: a loading face until the store is ready, then the role's home screen.
ApplicationWindow {
    id: root

    required property QtObject store

    title: "Corvanta"
    visible: false
    color: "#F6F7FB"

    Loader {
        anchors.fill: parent
        sourceComponent: !root.store.ready ? loadingFace : (root.store.isMac ? macHome : phoneHome)
    }

    Component { id: loadingFace; LoadingFace {} }
    Component { id: macHome; MacHome { store: root.store } }
    Component { id: phoneHome; PhoneHome { store: root.store } }
}
