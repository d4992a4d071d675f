import QtQuick
import Corvanta

// The first-pairing screen as the window shows it.
Item {
    required property AppStore store

    MacWelcomeScreen {
        anchors.fill: parent
        store: parent.store
    }
}
