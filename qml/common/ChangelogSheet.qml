import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in for the release notes until they land.
Rectangle {
    id: sheet
    objectName: "changelog"

    required property AppStore store

    signal closeRequested()

    color: "#1E1E1F"
    radius: 24

    CVAppBar {
        id: bar
        width: parent.width
        label: "What\u2019s new"
        onBack: sheet.closeRequested()
    }
    Text {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        text: "Version " + sheet.store.appVersion
        color: CV.alpha("white", 0.7)
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }
}
