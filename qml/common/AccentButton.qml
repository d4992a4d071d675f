import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// The main button of a dialog or bubble: the accent fill with the dark ink that reads on it. Material
// would draw its dark theme's light text there, whatever the foreground says.
Button {
    id: control

    highlighted: true
    Material.accent: CV.theme.accent

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? CV.theme.onAccent : CV.theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
