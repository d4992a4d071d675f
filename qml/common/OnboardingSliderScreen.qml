import QtQuick
import QtQuick.Controls
import Corvanta

// Stand-in for the first-run slides until they land: one page whose button records that the user
// has seen them.
Item {
    id: slides
    objectName: "onboarding"

    required property AppStore store

    signal finished()

    PhoneSession {
        id: session
        store: slides.store
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 24

        Text {
            width: parent.width
            text: "Welcome to Corvanta"
            color: "white"
            font.pixelSize: 26
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        CVButton {
            objectName: "getStarted"
            width: parent.width
            label: "Get started"
            expand: true
            onClicked: {
                session.markOnboardingSeen()
                slides.finished()
            }
        }
    }
}
