import QtQuick
import Corvanta

// The phone's code entry with three of the six digits typed, pairing with an address typed in.
Item {
    id: face

    required property AppStore store

    function prepare() {
        welcome.codeEntry = true
        welcome.manualHost = "192.168.1.20"
        for (const d of "482")
            welcome._typeDigit(d)
        return 400
    }

    MeshBackground { anchors.fill: parent }
    PhoneWelcome { id: welcome; anchors.fill: parent; store: face.store }
}
