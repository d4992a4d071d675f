import QtQuick
import Corvanta

// The phone's welcome page after its entrance, with the wake button of a phone that paired before.
Item {
    id: face

    required property AppStore store

    function prepare() {
        return 1500
    }

    MeshBackground { anchors.fill: parent }
    PhoneWelcome { anchors.fill: parent; store: face.store }
}
