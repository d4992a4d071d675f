import QtQuick
import QtQuick.Controls
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 900
    height: 720

    StoreFixture { id: fixture }
    InspectorFixture { id: helper }
    GifServiceFixture { id: service }

    readonly property string key: "AbCdEfGhIjKlMnOpQrStUvWxYz012345"

    Component {
        id: inspectorView
        MacTileInspector {
            width: 320
            height: scene.height
            store: fixture.store
        }
    }

    TestCase {
        name: "GifPicker"
        when: fixture.ready
        windowShown: true

        property int serial: 0
        property var view: null
        property string tileId: ""

        function deckId() { return helper.firstDeckId(fixture.store) }
        function stored() { return helper.tile(fixture.store, deckId(), tileId) }

        function init() {
            service.mode = "ok"
            helper.setGifService(fixture.store, scene.key, service.baseUrl)
            tileId = helper.addTile(fixture.store, deckId(), {
                id: "t_gif_" + (++serial), label: "Party", icon: "star", color: "pink", actionType: "openUrl",
                actionConfig: { url: "https://party.test" }, requiresConfirmation: false, position: 0, sound: null
            })
            view = createTemporaryObject(inspectorView, scene, { deckId: deckId(), tileId: tileId })
            tryVerify(() => findChild(view, "inspectorScroll").visible)
            waitForRendering(view)
        }

        function openPicker() {
            const button = findChild(view, "searchGiphy")
            const flick = findChild(view, "inspectorScroll")
            flick.contentY = Math.max(0, button.mapToItem(flick.contentItem, 0, 0).y - 100)
            waitForRendering(view)
            mouseClick(button)
            const sheet = findChild(view, "gifPicker")
            tryCompare(sheet, "opened", true)
            return sheet
        }
        function part(sheet, name) {
            const item = findChild(sheet.contentItem, name)
            verify(item, name)
            return item
        }
        function waitForResults(sheet, count) {
            const grid = part(sheet, "gifResults")
            tryVerify(() => grid.visible && grid.count === count, 5000, "results: " + grid.count)
            return grid
        }
        function lastRequest() { return service.requests[service.requests.length - 1] }

        function test_trendingThenSearchThenChoose() {
            const before = service.requests.length
            const sheet = openPicker()
            waitForResults(sheet, 6)
            const trending = service.requests.slice(before).filter(r => r.startsWith("/v1/"))
            compare(trending.length, 1)
            verify(trending[0].startsWith("/v1/gifs/trending?"), trending[0])
            for (const param of ["api_key=" + scene.key, "rating=g", "lang=en"])
                verify(trending[0].includes(param), trending[0])

            const query = part(sheet, "gifQuery")
            mouseClick(query)
            keyClick("c"); keyClick("a"); keyClick("t")
            keyClick(Qt.Key_Return)
            waitForResults(sheet, 3)
            verify(service.requests.some(r => r.startsWith("/v1/gifs/search?") && r.includes("q=cat")))

            const grid = part(sheet, "gifResults")
            const first = grid.itemAtIndex(0)
            verify(first)
            mouseClick(first)
            tryCompare(sheet, "visible", false)
            const editor = findChild(view, "tileEditor")
            tryVerify(() => stored().actionConfig.customImageBase64 !== undefined, 5000)
            tryCompare(editor, "pictureBusy", false)
            verify(service.requests.includes("/media/cat1.gif"))
            compare(helper.pictureInfo(stored().actionConfig.customImageBase64).format, "gif")
            compare(stored().actionConfig.url, "https://party.test")
        }

        function test_aFailedDownloadLeavesTheTile() {
            const sheet = openPicker()
            mouseClick(part(sheet, "gifQuery"))
            keyClick("x")
            keyClick(Qt.Key_Return)
            const grid = waitForResults(sheet, 3)
            // The third result's full size answers 404.
            ignoreWarning(/^Error fetching Giphy: /)
            mouseClick(grid.itemAtIndex(2))
            const editor = findChild(view, "tileEditor")
            tryVerify(() => service.requests.includes("/media/missing.gif"))
            tryCompare(editor, "pictureBusy", false)
            compare(stored().actionConfig, { url: "https://party.test" })
        }

        function test_serviceErrorsAreShownWithoutTheKey_data() {
            return [
                { tag: "server error", mode: "serverError", says: "(500)" },
                { tag: "key refused", mode: "refused", says: "did not accept the API key" },
            ]
        }
        function test_serviceErrorsAreShownWithoutTheKey(data) {
            service.mode = data.mode
            const sheet = openPicker()
            const error = part(sheet, "gifError")
            tryVerify(() => error.visible, 5000)
            const text = error.children[0].text
            verify(text.includes(data.says), text)
            verify(!text.includes(scene.key), text)

            service.mode = "ok"
            mouseClick(part(sheet, "retryGifs"))
            waitForResults(sheet, 6)
            verify(!error.visible)
            sheet.close()
        }

        function test_withoutAKeyThePickerSaysHowToSetOne() {
            helper.setGifService(fixture.store, "", service.baseUrl)
            const before = service.requests.length
            const sheet = openPicker()
            const noKey = part(sheet, "gifNoKey")
            verify(noKey.visible)
            verify(!part(sheet, "gifQuery").visible)
            compare(service.requests.length, before)

            const field = part(sheet, "gifKeyField")
            mouseClick(field)
            for (const c of "short")
                keyClick(c)
            mouseClick(part(sheet, "saveGifKey"))
            compare(part(sheet, "gifKeyError").text, "A GIPHY API key is 32 letters and digits.")
            compare(helper.gifApiKey(fixture.store), "")

            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of scene.key)
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(helper.gifApiKey(fixture.store), scene.key)
            tryVerify(() => !noKey.visible)
            waitForResults(sheet, 6)
            sheet.close()
        }

        function typeKey(sheet, text) {
            const field = part(sheet, "gifKeyField")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text)
                keyClick(c)
        }

        function test_aSavedKeyCanBeChangedOrRemoved() {
            const sheet = openPicker()
            waitForResults(sheet, 6)
            const noKey = part(sheet, "gifNoKey")

            // Cancel keeps the key and goes back to the results.
            mouseClick(part(sheet, "changeGifKey"))
            tryVerify(() => noKey.visible)
            verify(!part(sheet, "gifQuery").visible)
            verify(part(sheet, "gifKeyField").activeFocus)
            mouseClick(part(sheet, "keepGifKey"))
            tryVerify(() => !noKey.visible)
            compare(helper.gifApiKey(fixture.store), scene.key)

            // A malformed key is refused and the saved one stays.
            mouseClick(part(sheet, "changeGifKey"))
            typeKey(sheet, "short")
            keyClick(Qt.Key_Return)
            compare(part(sheet, "gifKeyError").text, "A GIPHY API key is 32 letters and digits.")
            compare(helper.gifApiKey(fixture.store), scene.key)

            // Another key is taken and searched with.
            const other = "ZyXwVuTsRqPoNmLkJiHgFeDcBa987654"
            typeKey(sheet, other)
            mouseClick(part(sheet, "saveGifKey"))
            compare(helper.gifApiKey(fixture.store), other)
            tryVerify(() => !noKey.visible)
            tryVerify(() => lastRequest().includes("api_key=" + other), 5000, lastRequest())
            waitForResults(sheet, 6)

            // Removing it asks for a key again.
            mouseClick(part(sheet, "changeGifKey"))
            mouseClick(part(sheet, "removeGifKey"))
            compare(helper.gifApiKey(fixture.store), "")
            verify(noKey.visible)
            verify(!part(sheet, "changeGifKey").visible)
            verify(!part(sheet, "keepGifKey").visible)
            sheet.close()
        }
    }
}
