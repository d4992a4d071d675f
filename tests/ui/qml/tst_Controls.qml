import QtQuick
import QtQuick.Layouts
import QtTest
import Corvanta

Item {
    id: scene
    width: 400
    height: 400

    Component {
        id: buttonComponent
        CVButton {}
    }
    Component {
        id: rowComponent
        RowLayout {
            width: 300
            property alias button: button
            CVButton { id: button; label: "Pair"; expand: true }
        }
    }
    Component {
        id: appBarComponent
        CVAppBar { width: 360 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function test_buttonCallsBackOnTap() {
            const button = createTemporaryObject(buttonComponent, scene, { label: "Continue" })
            const clicked = createTemporaryObject(spyComponent, scene, { target: button, signalName: "clicked" })
            mouseClick(button)
            compare(clicked.count, 1)
            // Fits its label plus the padding.
            compare(button.width, button.contentItem.implicitWidth + 48)
            verify(button.contentItem.visible)
        }

        function test_emptyLabelShowsNothing() {
            const button = createTemporaryObject(buttonComponent, scene, { label: "" })
            verify(!button.contentItem.visible)
        }

        function test_expandTakesTheRow() {
            const row = createTemporaryObject(rowComponent, scene)
            compare(row.button.width, 300)
        }

        function test_appBarBackAndTitle() {
            const bar = createTemporaryObject(appBarComponent, scene, { label: "Edit tile" })
            compare(bar.height, 56)
            const back = createTemporaryObject(spyComponent, scene, { target: bar, signalName: "back" })
            mouseClick(findChild(bar, "backButton"))
            compare(back.count, 1)
        }
    }
}
