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

    // The one palette: every control, popup, menu and dialog of both roles takes its colours from
    // here, so none is left with another theme's text on this one's surfaces.
    color: CV.theme.background
    font.family: CV.theme.fontFamily
    // Button texts read as written; Material would set them in capitals.
    font.capitalization: Font.MixedCase
    Material.theme: Material.Dark
    Material.primary: CV.theme.accent
    Material.accent: CV.theme.accent
    Material.background: CV.theme.surface
    Material.foreground: CV.theme.text
    palette.window: CV.theme.background
    palette.windowText: CV.theme.text
    palette.base: CV.theme.surface
    palette.alternateBase: CV.theme.raised
    palette.text: CV.theme.text
    palette.button: CV.theme.raised
    palette.buttonText: CV.theme.text
    palette.brightText: CV.theme.text
    palette.highlight: CV.theme.accent
    palette.highlightedText: CV.theme.onAccent
    palette.placeholderText: CV.theme.secondaryText
    palette.toolTipBase: CV.theme.raised
    palette.toolTipText: CV.theme.text
    palette.mid: CV.theme.divider
    palette.link: CV.theme.accent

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
