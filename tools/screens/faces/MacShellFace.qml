import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The companion's shell in one of its scenes: a selected tile, a catalog tab, a menu or a dialog
// open. Themed like the program's window.
Item {
    id: face

    required property AppStore store
    property string scene: ""

    Material.theme: Material.Light
    Material.primary: CV.light.primary
    Material.accent: CV.light.primary

    function prepare() {
        const sidebar = shell.sidebar
        const area = shell.designArea
        switch (scene) {
        case "selectedTile": area.selectedTileId = "t_camera"; break
        case "catalogApps": area.catalog.showTab(0); break
        case "catalogControls": area.catalog.showTab(1); break
        case "catalogObs": area.catalog.showTab(2); break
        case "pageMenu": {
            const entry = sidebar.pageList.itemAtIndex(1)
            sidebar.pageMenu.openFor(entry, entry.deckId, entry.name, entry.targetApp, 120, 30)
            break
        }
        case "deviceMenu":
            sidebar.deviceMenu.openFor(sidebar.devicesCard, "dev_pixel", "Pixel", 120, 40)
            break
        case "renameDialog": sidebar.renameDialog.openFor("deck_dev", "Developer"); break
        case "aboutDialog": sidebar.aboutDialog.open(); break
        case "helpDialog": sidebar.helpDialog.open(); break
        case "changelogDialog": sidebar.changelogDialog.open(); break
        case "pairingDialog": sidebar.pairingDialog.open(); break
        }
        return 900
    }

    MacShell {
        id: shell
        anchors.fill: parent
        store: face.store
    }
}
