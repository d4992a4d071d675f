import QtQuick
import QtMultimedia

// The sound player behind the click-sound preview, in a file of its own so the media module loads
// on the first preview rather than with every screen of the program.
SoundEffect {}
