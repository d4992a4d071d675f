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

    Component {
        id: inspectorView
        MacTileInspector {
            width: 320
            height: scene.height
            store: fixture.store
        }
    }

    TestCase {
        id: test
        name: "MacTileInspector"
        when: fixture.ready
        windowShown: true

        property int serial: 0

        function addTile(fields) {
            const tile = Object.assign({
                id: "t_inspect_" + (++serial), label: "Tile", icon: "zap", color: "ink",
                actionType: "openApp", actionConfig: {}, requiresConfirmation: false, position: 0, sound: null
            }, fields)
            return helper.addTile(fixture.store, deckId(), tile)
        }
        function deckId() { return helper.firstDeckId(fixture.store) }
        function stored(tileId) { return helper.tile(fixture.store, deckId(), tileId) }
        function open(tileId) {
            const view = createTemporaryObject(inspectorView, scene, { deckId: deckId(), tileId: tileId })
            verify(view)
            tryVerify(() => findChild(view, "inspectorScroll").visible)
            waitForRendering(view)  // the layouts have placed every field
            return view
        }
        function child(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }
        // Scrolls the panel until the item is in view, then clicks its middle.
        function clickItem(view, item) {
            const flick = child(view, "inspectorScroll")
            const top = item.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(top - 40, flick.contentHeight - flick.height))
            waitForRendering(view)
            mouseClick(item)
        }
        // Opens a drop-down with the mouse and clicks the entry with that text.
        function choose(view, combo, text) {
            clickItem(view, combo)
            tryCompare(combo.popup, "opened", true)
            waitForRendering(combo.popup.contentItem)
            const list = combo.popup.contentItem
            let index = -1
            for (let i = 0; i < combo.count; ++i) {
                if (combo.textAt(i) === text)
                    index = i
            }
            verify(index >= 0, "no entry " + text)
            list.positionViewAtIndex(index, ListView.Center)
            wait(0)
            const entry = list.itemAtIndex(index)
            verify(entry, "entry " + text)
            mouseClick(entry)
            tryVerify(() => !combo.popup.visible)
        }
        function typeInto(view, field, text) {
            clickItem(view, field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (const c of text) {
                if (c === "\n")
                    keyClick(Qt.Key_Return)
                else
                    keyClick(c)
            }
        }

        function test_emptyWhenNothingIsSelected_data() {
            return [
                { tag: "no tile", tileId: "" },
                { tag: "unknown tile", tileId: "t_gone" },
            ]
        }
        function test_emptyWhenNothingIsSelected(data) {
            const view = createTemporaryObject(inspectorView, scene, { deckId: deckId(), tileId: data.tileId })
            verify(!findChild(view, "inspectorScroll").visible)
        }

        function test_typeChangeResetsConfigurationAndKeepsTheLook() {
            const picture = fixture.pngBase64("#22C55E")
            const id = addTile({ label: "Deploy", color: "red", icon: "rocket", sound: "coin.wav", actionType: "shell",
                                 actionConfig: { command: "deploy.cmd", customImageBase64: picture } })
            const view = open(id)
            choose(view, child(view, "actionType"), "Open URL")
            const tile = stored(id)
            compare(tile.actionType, "openUrl")
            compare(tile.actionConfig, { url: "https://" })
            compare(tile.label, "Deploy")
            compare(tile.color, "red")
            compare(tile.icon, "rocket")
            compare(tile.sound, "coin.wav")
            // The form follows the new type.
            tryCompare(child(view, "field_url"), "text", "https://")
            verify(!child(view, "customImagePreview").visible)
        }

        function test_labelIsWrittenOnEveryKeystroke() {
            const id = addTile({ label: "Old" })
            const view = open(id)
            const field = child(view, "labelField")
            typeInto(view, field, "Go")
            compare(stored(id).label, "Go")
            keyClick("!")
            compare(stored(id).label, "Go!")
            compare(field.cursorPosition, 3)
        }

        function test_swatchIconAndSound() {
            const id = addTile({ sound: "coin.wav" })
            const view = open(id)
            clickItem(view, child(view, "swatch_green"))
            compare(stored(id).color, "green")
            clickItem(view, child(view, "icon_rocket"))
            compare(stored(id).icon, "rocket")
            verify(child(view, "icon_rocket").isCurrent)

            const sounds = child(view, "soundChoice")
            compare(sounds.currentText, "Coin (Retro)")
            choose(view, sounds, "Chime")
            compare(stored(id).sound, "chime.wav")
            compare(ClickSoundPreview.lastPlayed, "chime.wav")
            choose(view, sounds, "None")
            compare(stored(id).sound, null)
            compare(ClickSoundPreview.lastPlayed, "chime.wav")  // nothing previewed for None
        }

        function test_customColourDropsTheOpacity() {
            const id = addTile({ color: "green" })
            const view = open(id)
            clickItem(view, child(view, "customColorButton"))
            const dialog = findChild(view, "colorDialog")
            tryCompare(dialog, "opened", true)
            // The picker starts at the tile's colour.
            compare(findChild(dialog.contentItem, "rgbReadout").text.split("  ")[0], "34, 197, 94")

            // Top right of the plane: full saturation and brightness of green's hue.
            const plane = findChild(dialog.contentItem, "saturationValuePlane")
            mouseClick(plane, plane.width - 1, 1)
            // The far left of the opacity slider: almost transparent.
            const opacity = findChild(dialog.contentItem, "opacitySlider")
            mouseClick(opacity, opacity.leftPadding + 1, opacity.height / 2)
            verify(dialog.contentItem.alpha < 16 / 255, "alpha " + dialog.contentItem.alpha)
            mouseClick(findChild(dialog.footer, "selectColor"))
            tryCompare(dialog, "visible", false)

            const color = stored(id).color
            verify(/^#[0-9A-F]{6}$/.test(color), color)
            verify(color !== "#22C55E", color)
            // The custom colour rings the rainbow disc.
            compare(child(view, "colorRow").current, color)

            // Cancel keeps the tile as it is.
            clickItem(view, child(view, "customColorButton"))
            tryCompare(dialog, "opened", true)
            mouseClick(plane, 1, plane.height - 1)
            mouseClick(findChild(dialog.footer, "cancelColor"))
            tryCompare(dialog, "visible", false)
            compare(stored(id).color, color)
        }

        function test_formFields_data() {
            return [
                { tag: "app name", type: "openApp", config: {}, field: "field_appName", typed: "Notepad",
                  key: "appName", expected: "Notepad" },
                { tag: "multi-line command", type: "shell", config: { command: "" }, field: "field_command",
                  typed: "echo one\necho two", key: "command", expected: "echo one\necho two" },
                { tag: "minutes", type: "timer", config: { minutes: 5 }, field: "field_minutes", typed: "15",
                  key: "minutes", expected: 15 },
                // Digits only: a slip is refused as it is typed and the number stays.
                { tag: "not a whole number", type: "timer", config: { minutes: 5 }, field: "field_minutes",
                  typed: "12a", key: "minutes", expected: 12, shown: "12" },
                { tag: "slip inside a number", type: "delay", config: { ms: 1000 }, field: "field_ms",
                  typed: "2500a7", key: "ms", expected: 25007, shown: "25007" },
                { tag: "sign and point refused", type: "delay", config: { ms: 1000 }, field: "field_ms",
                  typed: "-2.5", key: "ms", expected: 25, shown: "25" },
                { tag: "emptied keeps the value", type: "delay", config: { ms: 1000 }, field: "field_ms",
                  typed: "", key: "ms", expected: 1000, shown: "" },
                { tag: "delay", type: "delay", config: { ms: 1000 }, field: "field_ms", typed: "250",
                  key: "ms", expected: 250 },
                { tag: "scene of a scene switch", type: "obs", config: { obsCommand: "switchScene" },
                  field: "field_obsScene", typed: "Game", key: "obsScene", expected: "Game" },
            ]
        }
        function test_formFields(data) {
            const id = addTile({ actionType: data.type, actionConfig: data.config })
            const view = open(id)
            const field = child(view, data.field)
            typeInto(view, field, data.typed)
            compare(stored(id).actionConfig[data.key], data.expected)
            if (data.shown !== undefined)
                compare(field.text, data.shown)
            for (const key in data.config) {
                if (key !== data.key)
                    compare(stored(id).actionConfig[key], data.config[key])
            }
        }

        function test_dropDownsShowWhatIsStored_data() {
            return [
                { tag: "media without a command", type: "media", config: {}, key: "mediaCommand", shown: "Play / Pause" },
                { tag: "lower-case method", type: "webhook", config: { method: "post" }, key: "method", shown: "POST" },
                { tag: "unknown method", type: "webhook", config: { method: "TRACE" }, key: "method", shown: "POST" },
                { tag: "obs without a command", type: "obs", config: {}, key: "obsCommand", shown: "Toggle Recording" },
                { tag: "deleted target deck", type: "switchPage", config: { targetDeckId: "deck_gone" },
                  key: "targetDeckId", shown: "" },
            ]
        }
        function test_dropDownsShowWhatIsStored(data) {
            const id = addTile({ actionType: data.type, actionConfig: data.config })
            const view = open(id)
            const combo = child(view, "choice_" + data.key)
            compare(combo.displayText, data.shown)
            // Showing writes nothing.
            compare(stored(id).actionConfig, data.config)
        }

        // Each integration's form, driven as a user would: choices first, then the fields they bring.
        function test_integrationFormsSaveTheirFields_data() {
            return [
                { tag: "system command", type: "systemAction", config: {},
                  steps: [["choose", "systemCommand", "Lock Screen"]], expected: { systemCommand: "lock" } },
                { tag: "spotify URI", type: "spotify", config: { spotifyCommand: "playpause" },
                  steps: [["choose", "spotifyCommand", "Play Track/Playlist URI"], ["type", "spotifyUri", "spotify:track:42"]],
                  expected: { spotifyCommand: "playUri", spotifyUri: "spotify:track:42" } },
                { tag: "zoom", type: "zoom", config: { zoomCommand: "muteMic" },
                  steps: [["choose", "zoomCommand", "Toggle Video"]], expected: { zoomCommand: "toggleVideo" } },
                { tag: "discord", type: "discord", config: {},
                  steps: [["choose", "discordCommand", "Toggle Deafen"]], expected: { discordCommand: "deafen" } },
                { tag: "home assistant", type: "smartHome", config: { smartHomeProvider: "homeAssistant" },
                  steps: [["type", "smartHomeUrl", "http://ha.local:8123"], ["type", "smartHomeToken", "tok"],
                          ["type", "smartHomeEntity", "light.kitchen"], ["choose", "smartHomeCommand", "Turn On"]],
                  expected: { smartHomeProvider: "homeAssistant", smartHomeUrl: "http://ha.local:8123",
                              smartHomeToken: "tok", smartHomeEntity: "light.kitchen", smartHomeCommand: "turn_on" } },
                { tag: "generic smart home API", type: "smartHome", config: {},
                  steps: [["choose", "smartHomeProvider", "Generic API"], ["type", "smartHomeUrl", "https://h.test"],
                          ["type", "smartHomeToken", "{\"on\": true}"]],
                  expected: { smartHomeProvider: "webhook", smartHomeUrl: "https://h.test", smartHomeToken: "{\"on\": true}" } },
                { tag: "hotkey key and modifier boxes", type: "hotkey", config: {},
                  steps: [["type", "hotkeyKey", "Space"], ["check", "hotkeyShift"], ["check", "hotkeyCmd"]],
                  expected: { hotkeyKey: "Space", hotkeyShift: true, hotkeyCmd: true } },
                { tag: "folder path", type: "openFolder", config: {},
                  steps: [["type", "folderPath", "C:\\Users\\me\\Music"]], expected: { folderPath: "C:\\Users\\me\\Music" } },
            ]
        }
        function test_integrationFormsSaveTheirFields(data) {
            const id = addTile({ actionType: data.type, actionConfig: data.config })
            const view = open(id)
            verify(child(view, "configFields").hasFields)
            for (const [action, key, text] of data.steps) {
                if (action === "choose") {
                    choose(view, child(view, "choice_" + key), text)
                } else if (action === "check") {
                    clickItem(view, child(view, "mod_" + key))
                } else {
                    tryVerify(() => findChild(view, "field_" + key) !== null)
                    waitForRendering(view)
                    typeInto(view, child(view, "field_" + key), text)
                }
            }
            compare(stored(id).actionConfig, data.expected)
        }

        function test_hotkeyRecorderTakesKeyAndModifiersTogether() {
            const id = addTile({ actionType: "hotkey", actionConfig: { hotkeyKey: "a", hotkeyCmd: true } })
            const view = open(id)
            const recorder = child(view, "hotkeyRecorder")
            compare(recorder.text, "Win + A")
            clickItem(view, recorder)
            verify(recorder.recording)
            // Modifiers alone are not a hotkey: still listening.
            keyPress(Qt.Key_Control, Qt.ControlModifier)
            verify(recorder.recording)
            keyClick(Qt.Key_K, Qt.ControlModifier | Qt.ShiftModifier)
            keyRelease(Qt.Key_Control)
            verify(!recorder.recording)
            compare(stored(id).actionConfig, { hotkeyKey: "k", hotkeyCtrl: true, hotkeyShift: true, hotkeyOpt: false,
                                               hotkeyCmd: false })
            compare(recorder.text, "Ctrl + Shift + K")
            compare(child(view, "field_hotkeyKey").text, "k")
            verify(child(view, "mod_hotkeyCtrl").checked)
            verify(!child(view, "mod_hotkeyCmd").checked)

            // Keys the window would act on are recorded too; Escape alone stops listening.
            clickItem(view, recorder)
            keyClick(Qt.Key_Delete, Qt.AltModifier)
            compare(stored(id).actionConfig.hotkeyKey, "Delete")
            compare(stored(id).actionConfig.hotkeyOpt, true)
            verify(Object.keys(stored(id)).length > 0, "the tile is still there")
            clickItem(view, recorder)
            keyClick(Qt.Key_Escape)
            verify(!recorder.recording)
            compare(stored(id).actionConfig.hotkeyKey, "Delete")
            // A key no hotkey can press is ignored while listening.
            clickItem(view, recorder)
            keyClick(Qt.Key_F5)
            verify(recorder.recording)
            keyClick(Qt.Key_Escape)
        }

        function test_folderChooserOpensFromTheForm() {
            const id = addTile({ actionType: "openFolder", actionConfig: {} })
            const view = open(id)
            const browse = child(view, "browse_folderPath")
            clickItem(view, browse)
            const dialog = browse.chooser
            verify(dialog)
            tryCompare(dialog, "visible", true)
            dialog.reject()
            compare(stored(id).actionConfig, {})
        }

        function test_choosingAMethodWritesIt() {
            const id = addTile({ actionType: "webhook", actionConfig: { method: "post", url: "https://x.test" } })
            const view = open(id)
            choose(view, child(view, "choice_method"), "PUT")
            compare(stored(id).actionConfig, { method: "PUT", url: "https://x.test" })
        }

        function test_switchPageListsEveryDeck() {
            const id = addTile({ actionType: "switchPage", actionConfig: { targetDeckId: "" } })
            const view = open(id)
            const combo = child(view, "choice_targetDeckId")
            const decks = child(view, "configFields").decks
            compare(combo.count, decks.length)
            const target = decks[decks.length - 1]
            choose(view, combo, target.name)
            compare(stored(id).actionConfig.targetDeckId, target.id)
        }

        function test_obsFieldsFollowTheCommand() {
            const id = addTile({ actionType: "obs", actionConfig: { obsCommand: "toggleRecord" } })
            const view = open(id)
            const shown = (name) => { const item = findChild(view, name); return item !== null && item.visible }
            verify(!shown("field_obsScene"))
            choose(view, child(view, "choice_obsCommand"), "Toggle Mute Audio Source")
            tryVerify(() => shown("field_obsSource"))
            verify(!shown("field_obsScene"))
        }

        function test_macroBuiltStepByStepRunsThroughTheExecutor() {
            const id = addTile({ actionType: "macro", actionConfig: { actions: [] } })
            const view = open(id)

            clickItem(view, child(view, "addStep"))
            compare(stored(id).actionConfig.actions, [{ type: "openApp", config: { appName: "Safari" } }])
            typeInto(view, findChild(child(view, "step_0"), "field_appName"), "Notepad")

            clickItem(view, child(view, "addStep"))
            choose(view, findChild(child(view, "step_1"), "stepType"), "Delay")
            typeInto(view, findChild(child(view, "step_1"), "field_ms"), "0")

            clickItem(view, child(view, "addStep"))
            choose(view, findChild(child(view, "step_2"), "stepType"), "Paste text")
            clickItem(view, child(view, "addStep"))
            choose(view, findChild(child(view, "step_3"), "stepType"), "Open URL")
            typeInto(view, findChild(child(view, "step_3"), "field_url"), "https://example.org")
            // The step before it goes again.
            clickItem(view, findChild(child(view, "step_2"), "removeStep"))

            compare(stored(id).actionConfig.actions, [
                { type: "openApp", config: { appName: "Notepad" } },
                { type: "delay", config: { ms: 0 } },
                { type: "openUrl", config: { url: "https://example.org" } },
            ])
            // The macro's step list offers no macro.
            verify(findChild(child(view, "step_0"), "stepType").indexOfValue("macro") < 0)

            const result = helper.run(fixture.store, deckId(), id)
            compare(result.status, "success")
            compare(result.message, "Ran 3 actions")
            compare(result.calls.length, 2)
            verify(result.calls[0].startsWith("cmd.exe"), result.calls[0])
            verify(result.calls[0].includes("Notepad"), result.calls[0])
            verify(result.calls[1].includes("https^://example.org"), result.calls[1])  // as cmd.exe reads it
        }

        function test_removingTheLastStepLeavesAnEmptyList() {
            const id = addTile({ actionType: "macro", actionConfig: { actions: [{ type: "delay", config: { ms: 5 } }] } })
            const view = open(id)
            clickItem(view, findChild(child(view, "step_0"), "removeStep"))
            compare(stored(id).actionConfig, { actions: [] })
        }

        function test_stepWithoutAKnownTypeShowsAsOpenApp() {
            const id = addTile({ actionType: "macro", actionConfig: { actions: [{ config: { appName: "Mail" } }, { type: "bogus" }] } })
            const view = open(id)
            compare(findChild(child(view, "step_0"), "stepType").currentText, "Launch App")
            compare(findChild(child(view, "step_0"), "field_appName").text, "Mail")
            compare(findChild(child(view, "step_1"), "stepType").currentText, "Launch App")
        }

        function test_removeTileDeletesAndCloses() {
            const id = addTile({})
            const view = open(id)
            const closed = createTemporaryObject(signalSpy, test, { target: view, signalName: "closeRequested" })
            clickItem(view, child(view, "removeTile"))
            compare(Object.keys(stored(id)).length, 0)
            compare(closed.count, 1)
            tryVerify(() => !findChild(view, "inspectorScroll").visible)
        }

        function test_tabMovesThroughTheFields() {
            const id = addTile({ actionType: "openUrl", actionConfig: { url: "https://a.test" } })
            const view = open(id)
            const label = child(view, "labelField")
            clickItem(view, label)
            verify(label.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(child(view, "swatch_ink").activeFocus)
            // Space on a focused swatch chooses it.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(stored(id).color, "red")
            // Onwards past the icons to the form's field, which scrolls into view.
            const url = child(view, "field_url")
            for (let i = 0; i < 80 && !url.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(url.activeFocus)
            const flick = child(view, "inspectorScroll")
            const top = url.mapToItem(flick, 0, 0).y
            verify(top >= 0 && top + url.height <= flick.height, "field at " + top)
        }

        function test_pictureFromAFile_data() {
            return [
                { tag: "large PNG", file: "wide.png", format: "PNG", width: 1920, height: 1080, stored: "jpeg" },
                { tag: "JPEG", file: "photo.jpg", format: "JPEG", width: 300, height: 500, stored: "jpeg" },
                { tag: "GIF", file: "anim.gif", format: "GIF", stored: "same" },
                { tag: "GIF by an upper-case name", file: "PHOTO.GIF", format: "GIF", stored: "same" },
                { tag: "no picture", file: "notes.png", format: "garbage", stored: "none" },
            ]
        }
        function test_pictureFromAFile(data) {
            const id = addTile({ actionType: "openUrl", actionConfig: { url: "https://keep.test" } })
            const view = open(id)
            const file = helper.writePicture(data.file, data.format, data.width || 16, data.height || 16)
            clickItem(view, child(view, "uploadImage"))
            const dialog = findChild(view, "imageFileDialog")
            tryCompare(dialog, "visible", true)
            // It opens among the user's pictures, whatever the program's working folder.
            compare(String(dialog.currentFolder), String(TileEditing.picturesFolder))
            dialog.reject()
            // The chooser is the toolkit's own; what it hands back on a pick goes here.
            const editor = findChild(view, "tileEditor")
            editor.uploadImage(file)
            tryCompare(editor, "pictureBusy", false)
            wait(50)
            const config = stored(id).actionConfig
            compare(config.url, "https://keep.test")
            if (data.stored === "none") {
                verify(!("customImageBase64" in config))
                return
            }
            if (data.stored === "same") {
                compare(config.customImageBase64, helper.base64OfFile(file))
            } else {
                const info = helper.pictureInfo(config.customImageBase64)
                compare(info.format, "jpeg")
                compare(info.width, 128)
                compare(info.height, 128)
            }
            tryVerify(() => child(view, "customImagePreview").visible)
            tryCompare(child(view, "customImagePreview"), "status", Image.Ready)
            clickItem(view, child(view, "removeImage"))
            compare(stored(id).actionConfig, { url: "https://keep.test" })
        }

        function test_pictureMergesIntoTheTileAsStoredWhenItArrives() {
            const id = addTile({ actionType: "openApp", actionConfig: { appName: "Old" } })
            const view = open(id)
            const editor = findChild(view, "tileEditor")
            editor.uploadImage(helper.writePicture("late.png", "PNG"))
            // An edit made before the picture is read survives it.
            typeInto(view, child(view, "field_appName"), "New")
            tryCompare(editor, "pictureBusy", false)
            compare(stored(id).actionConfig.appName, "New")
            verify(stored(id).actionConfig.customImageBase64.length > 0)

            // A tile removed before its picture arrives stays removed.
            editor.uploadImage(helper.writePicture("gone.png", "PNG"))
            clickItem(view, child(view, "removeTile"))
            tryCompare(editor, "pictureBusy", false)
            compare(Object.keys(stored(id)).length, 0)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
