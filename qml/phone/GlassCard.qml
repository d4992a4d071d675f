import QtQuick
import Corvanta

// The card of the editor screens: faint white glass with a thin border.
Rectangle {
    color: CV.alpha("white", 0.06)
    border.width: 1
    border.color: CV.alpha("white", 0.1)
    radius: 12
}
