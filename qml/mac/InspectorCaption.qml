import QtQuick
import QtQuick.Controls
import Corvanta

// A caption of the inspector: a section's title in capitals, or a field's name.
Label {
    property bool section: false

    text: ""
    font.capitalization: section ? Font.AllUppercase : Font.MixedCase
    font.pixelSize: section ? 11 : 12
    font.weight: section ? Font.Bold : Font.Medium
    font.letterSpacing: section ? 1.2 : 0
    color: section ? CV.theme.secondaryText : Qt.rgba(1, 1, 1, 0.75)
    textFormat: Text.PlainText
    elide: Text.ElideRight
}
