import QtQuick
import Corvanta

// The dim under a modal popup. Material's dark theme would lighten the window; on these dark faces
// the window behind darkens instead.
Rectangle {
    color: CV.theme.scrim
}
