import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The program's one window: a loading face until the store is ready, then the role's home screen.
ApplicationWindow {
    id: root

    required property AppStore store
    // The phone role's device services; none on the computer.
    property PhoneDevice device: null

    title: "Corvanta"
    visible: false
    locale: Qt.locale("en_US")

    // The light theme.
    color: CV.light.background
    font.family: CV.light.fontFamily
    Material.theme: Material.Light
    Material.primary: CV.light.primary
    Material.accent: CV.light.primary
    Material.background: CV.light.background
    Material.foreground: CV.light.textColor
    palette.window: CV.light.background
    palette.base: CV.light.surface
    palette.windowText: CV.light.textColor
    palette.text: CV.light.textColor
    palette.highlight: CV.light.primary
    palette.mid: CV.light.dividerColor

    // Each shell is loaded by its file rather than named as a type, so a role never compiles the
    // other role's screens: the phone would otherwise carry the whole designer in memory.
    Loader {
        id: shell
        anchors.fill: parent

        readonly property string file: !root.store.ready ? "LoadingFace.qml"
                                                         : (root.store.isMac ? "MacShell.qml" : "PhoneShell.qml")

        // The shell's properties are read when it loads: a separate binding could still hold the
        // previous file's when the file changes.
        function _load() {
            if (file === "MacShell.qml")
                setSource(file, { store: root.store })
            else if (file === "PhoneShell.qml")
                setSource(file, { store: root.store, device: root.device })
            else
                setSource(file)
        }
        onFileChanged: _load()
        Component.onCompleted: _load()
    }
}
