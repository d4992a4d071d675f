import QtQuick
import QtQuick.Controls
import Corvanta

// The companion's home until its designer exists: the welcome screen with the pairing code until a
// phone is paired, then a face that says that it is ready and under which name.
Item {
    id: home

    required property AppStore store
    property bool welcomed: false

    Loader {
        anchors.fill: parent
        active: !home.welcomed
        sourceComponent: MacWelcomeScreen {
            store: home.store
            onPaired: home.welcomed = true
        }
    }

    Column {
        objectName: "readyFace"
        visible: home.welcomed
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: CV.light.textColor
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: home.store.macName
            color: "#5B6170"
        }
    }
}
