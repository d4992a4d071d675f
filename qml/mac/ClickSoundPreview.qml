pragma Singleton
import QtQuick
import Corvanta

// The one player that previews click sounds, shared by every inspector.
QtObject {
    id: preview

    // The file last played, for a view that shows it.
    property string lastPlayed: ""

    function play(file) {
        if (file === "")
            return
        lastPlayed = file
        if (!player)
            player = Qt.createComponent("ClickSoundPlayer.qml").createObject(preview)
        player.stop()
        player.source = TileEditing.soundUrl(file)
        player.play()
    }

    // Made on the first preview (see ClickSoundPlayer.qml).
    property QtObject player: null
}
