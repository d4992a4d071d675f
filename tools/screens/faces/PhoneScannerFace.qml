import QtQuick
import Corvanta

// The phone's QR scanner on a device without a camera: it says so and offers a picture or a link.
Item {
    id: face

    required property AppStore store

    function prepare() {
        welcome.codeEntry = true
        welcome._startScanner()
        return 500
    }

    MeshBackground { anchors.fill: parent }
    PhoneWelcome { id: welcome; anchors.fill: parent; store: face.store }
}
