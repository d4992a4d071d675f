pragma Singleton
import QtQuick
import QtMultimedia
import Corvanta

// The one player that previews click sounds, shared by every inspector.
QtObject {
    // The file last played, for a view that shows it.
    property string lastPlayed: ""

    function play(file) {
        if (file === "")
            return
        lastPlayed = file
        player.stop()
        player.source = TileEditing.soundUrl(file)
        player.play()
    }

    property SoundEffect player: SoundEffect {}
}
