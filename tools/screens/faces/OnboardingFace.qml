import QtQuick
import Corvanta

// The first-run slides, on the third slide.
Item {
    id: face

    required property AppStore store

    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function prepare() {
        find(onboarding, "slidePager").currentIndex = 2
        return 900
    }

    OnboardingSliderScreen {
        id: onboarding
        anchors.fill: parent
        store: face.store
    }
}
