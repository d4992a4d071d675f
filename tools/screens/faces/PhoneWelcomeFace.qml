import QtQuick
import Corvanta

// The phone's welcome page after its entrance, with the wake button of a phone that paired before.
Item {
    id: face

    required property AppStore store

    function prepare() {
        return 4000  // the entrance runs by frames, slower on a busy machine
    }

    MeshBackground { anchors.fill: parent }
    PhoneWelcome { anchors.fill: parent; store: face.store }
}
