import QtQuick
import QtQuick.Controls
import Corvanta

// The controller's home until its shell exists: the pairing screens while not connected, then a
// face that says how it is connected; floating messages at the bottom.
Item {
    id: home
    objectName: "phoneHome"

    required property AppStore store

    readonly property var connection: CV.connVisual(store.connectionState)

    MeshBackground {
        anchors.fill: parent
    }

    Loader {
        anchors.fill: parent
        active: home.store.connectionState !== "connected"
        sourceComponent: PhoneWelcome {
            store: home.store
            onToastRequested: (text) => toast.show(text)
        }
    }

    Column {
        objectName: "readyFace"
        visible: home.store.connectionState === "connected"
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Corvanta is ready"
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: "white"
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Dot {
                anchors.verticalCenter: parent.verticalCenter
                color: home.connection.color
            }
            Label {
                text: home.connection.label
                color: CV.alpha("white", 0.7)
            }
        }
    }

    Rectangle {
        id: toast
        objectName: "toast"

        function show(text) {
            toastText.text = text
            visible = true
            toastTimer.restart()
        }

        visible: false
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 520)
        height: toastText.implicitHeight + 28
        radius: 12
        color: "#0B1020"

        Text {
            id: toastText
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.WordWrap
        }
        Timer {
            id: toastTimer
            interval: 2200
            onTriggered: toast.visible = false
        }
    }
}
