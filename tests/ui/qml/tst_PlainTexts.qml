import QtQuick
import QtTest
import Corvanta
import CorvantaTest

// Labels, names and messages from a phone or a stored document are shown as they are: markup in
// them is text, never a link, an image or a style.
Item {
    id: scene
    width: 600
    height: 600

    StoreFixture { id: fixture }

    readonly property string markup: "<a href=\"https://x.test/\">WWWWWWWWWWWWWWWWWWWW</a>"

    Component { id: tileView; DeckTileView { width: 200; height: 200; store: fixture.store } }
    Component { id: appBar; CVAppBar { width: 600 } }
    Component { id: button; CVButton { } }
    Component {
        id: question
        PermissionQuestion { actionLabel: "Shell command"; category: "shell" }
    }

    TestCase {
        name: "PlainTexts"
        when: windowShown && fixture.ready

        // Any point of the text that would open a link means the text was read as markup.
        function linkIn(textItem) {
            verify(textItem)
            tryVerify(() => textItem.width > 0 && textItem.height > 0)
            for (let y = 1; y < textItem.height; y += 4)
                for (let x = 1; x < textItem.width; x += 4)
                    if (textItem.linkAt(x, y) !== "")
                        return textItem.linkAt(x, y)
            return ""
        }

        function textOf(item) {
            // The first Text below `item` that shows the markup.
            if (!item)
                return null
            if (item.text === scene.markup && item.linkAt !== undefined)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = textOf(kids[i])
                if (found)
                    return found
            }
            return null
        }

        function test_tileLabel() {
            const view = createTemporaryObject(tileView, scene, {
                tile: { id: "t", label: scene.markup, icon: "zap", color: "blue", actionType: "openUrl",
                        actionConfig: {}, requiresConfirmation: false, position: 0, sound: null },
                theme: "streamdeck"
            })
            tryVerify(() => findChild(view, "label") !== null)
            compare(findChild(view, "label").text, scene.markup)
            compare(linkIn(findChild(view, "label")), "")
        }

        function test_appBarTitle() {
            const bar = createTemporaryObject(appBar, scene, { label: scene.markup })
            compare(linkIn(textOf(bar)), "")
        }

        function test_buttonLabel() {
            const b = createTemporaryObject(button, scene, { label: scene.markup })
            compare(linkIn(b.contentItem), "")
        }

        function test_permissionQuestion() {
            const q = createTemporaryObject(question, scene, { tileLabel: scene.markup })
            q.open()
            tryVerify(() => q.opened)
            const text = findChild(q.contentItem, "questionText")
            verify(text.text.indexOf(scene.markup) >= 0)
            compare(linkIn(text), "")
        }
    }
}
