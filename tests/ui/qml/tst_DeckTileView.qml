import QtQuick
import QtTest
import Corvanta
import CorvantaTest

Item {
    id: scene
    width: 600
    height: 600

    StoreFixture { id: fixture }

    Component {
        id: tileView
        DeckTileView {
            width: 150
            height: 150
            store: fixture.store
        }
    }

    SignalSpy { id: impacts; target: Feedback; signalName: "impacted" }
    SignalSpy { id: clicks; target: Feedback; signalName: "clicked" }

    TestCase {
        name: "DeckTileView"
        // Mouse events need a window that is shown and exposed.
        when: windowShown && fixture.ready

        readonly property var themes: ["default", "streamdeck", "emoji", "retro", "neo_brutalism", "neon",
                                       "minimal", "arcade", "cartoon", "hologram", "sketch", "galaxy"]

        function makeTile(fields) {
            return Object.assign({ id: "tile_1", label: "Launch", icon: "zap", color: "blue",
                                   actionType: "openUrl", actionConfig: {}, requiresConfirmation: false,
                                   position: 0, sound: null }, fields || {})
        }

        function make(fields, props) {
            const view = createTemporaryObject(tileView, scene, Object.assign({ tile: makeTile(fields) }, props || {}))
            verify(view)
            return view
        }

        function sameColor(a, b) {
            const eps = 1.5 / 255
            return Math.abs(a.r - b.r) < eps && Math.abs(a.g - b.g) < eps && Math.abs(a.b - b.b) < eps
                    && Math.abs(a.a - b.a) < eps
        }

        function find(view, name) {
            return findChild(view, name)
        }

        function shown(view, name) {
            const item = find(view, name)
            return item !== null && item.visible
        }

        function init() {
            fixture.clearLiveData()
            fixture.setFeedback(true, true)
            impacts.clear()
            clicks.clear()
        }

        // ---- toggles

        function test_toggleFaces_data() {
            return [
                { tag: "mic muted", type: "muteMic", key: "muteMic", value: "true", label: "Unmute Mic", glyph: "mic_off" },
                { tag: "mic open", type: "muteMic", key: "muteMic", value: "false", label: "Mute Mic", glyph: "mic" },
                { tag: "camera unknown", type: "toggleCamera", key: "", value: "", label: "Camera Off", glyph: "videocam" },
                { tag: "camera off", type: "toggleCamera", key: "toggleCamera", value: "false", label: "Camera On", glyph: "videocam_off" },
                { tag: "recording", type: "toggleRecording", key: "toggleRecording", value: "true", label: "Stop Recording", glyph: "stop" },
                { tag: "not recording", type: "toggleRecording", key: "toggleRecording", value: "false", label: "Start Recording", glyph: "videocam" },
            ]
        }
        function test_toggleFaces(data) {
            if (data.key !== "")
                fixture.setLiveData(data.key, data.value)
            const view = make({ actionType: data.type, label: "My label", icon: "zap" }, { theme: "streamdeck" })
            tryCompare(find(view, "label"), "text", data.label)
            compare(find(view, "glowGlyph").text, data.glyph)
            // The flag's own text never shows.
            compare(find(view, "liveValue"), null)
        }

        function test_toggleFollowsLiveData() {
            const view = make({ actionType: "muteMic" }, { theme: "default" })
            compare(find(view, "glyph").text, "mic")
            fixture.setLiveData("muteMic", "true")
            tryCompare(find(view, "glyph"), "text", "mic_off")
            compare(view.label, "Unmute Mic")
        }

        function test_recordingUsesCoralEverywhere() {
            fixture.setLiveData("toggleRecording", "true")
            const view = make({ actionType: "toggleRecording", color: "blue" }, { theme: "neon" })
            const coral = Qt.color("#FF6B5A")
            verify(Qt.colorEqual(view.tileColor, coral))
            verify(Qt.colorEqual(find(view, "boxFill").border.color, coral))
            verify(Qt.colorEqual(find(view, "glyph").color, coral))
            tryVerify(function() { return sameColor(find(view, "shadow0").color, CV.alpha(coral, 0.6)) })
            view.runState = "running"
            verify(Qt.colorEqual(find(view, "runSpinner").color, coral))
        }

        // ---- run states

        function test_runStatesReplaceTheContent_data() {
            return [
                { tag: "running, default", theme: "default", state: "running", shows: "runSpinner", lock: false },
                { tag: "success, default", theme: "default", state: "success", shows: "successGlyph", lock: true },
                { tag: "failed, default", theme: "default", state: "failed", shows: "failedGlyph", lock: true },
                { tag: "running, streamdeck", theme: "streamdeck", state: "running", shows: "runSpinner", lock: false },
                { tag: "success, streamdeck", theme: "streamdeck", state: "success", shows: "successGlyph", lock: true },
                { tag: "failed, emoji", theme: "emoji", state: "failed", shows: "failedGlyph", lock: true },
                { tag: "idle, default", theme: "default", state: "default", shows: "glyph", lock: true },
                { tag: "idle, streamdeck", theme: "streamdeck", state: "default", shows: "glowGlyph", also: "label", lock: true },
            ]
        }
        function test_runStatesReplaceTheContent(data) {
            // Run feedback wins even over the tile's own picture; idle tiles show their plain glyph.
            const fields = data.state === "default" ? { requiresConfirmation: true }
                                                    : { requiresConfirmation: true, actionType: "openApp",
                                                        actionConfig: { appPath: "C:/Apps/app.exe",
                                                                        customImageBase64: fixture.pngBase64("red") } }
            const view = make(fields, { theme: data.theme, runState: data.state })
            verify(shown(view, data.shows), data.shows)
            for (const other of ["runSpinner", "successGlyph", "failedGlyph", "picture", "label", "liveValue", "appIcon", "emoji"]) {
                if (other !== data.shows && other !== data.also)
                    verify(!shown(view, other), other + " shown")
            }
            compare(shown(view, "lockBadge"), data.lock)
        }

        // ---- custom picture

        function test_customPictureWinsInEveryTheme_data() {
            return themes.map(function(theme) { return { tag: theme, theme: theme } })
        }
        function test_customPictureWinsInEveryTheme(data) {
            fixture.setLiveData("statCpu", "12%")
            const picture = fixture.pngBase64("#FF00FF", 40, 20)
            for (const fields of [
                     { actionType: "statCpu" },
                     { actionType: "openApp", actionConfig: { appPath: "C:/Apps/app.exe" } },
                     { actionType: "openUrl", icon: "mic" },
                 ]) {
                fields.actionConfig = Object.assign({ customImageBase64: picture }, fields.actionConfig || {})
                const view = make(fields, { theme: data.theme })
                compare(view.contentKind, "picture")
                const image = find(view, "picture")
                verify(image)
                tryCompare(image, "status", Image.Ready)
                const side = data.theme === "streamdeck" ? 150 : 135
                compare(image.width, side)
                for (const other of ["label", "liveValue", "appIcon", "glyph", "glowGlyph", "emoji"])
                    verify(!shown(view, other), other + " shown")
            }
        }

        function test_streamdeckPictureDropsTheBox() {
            const view = make({ actionConfig: { customImageBase64: fixture.pngBase64("red") } }, { theme: "streamdeck" })
            verify(!find(view, "boxGradient").visible)
            compare(find(view, "boxFill").border.width, 0)
            compare(find(view, "shadow0").color.a, 0)
            compare(find(view, "shadow1").color.a, 0)
        }

        function test_invalidPictureIsIgnored_data() {
            return [
                { tag: "not base64", text: "***" },
                { tag: "base64 of text", text: Qt.btoa("hello, tile") },
                { tag: "empty", text: "" },
            ]
        }
        function test_invalidPictureIsIgnored(data) {
            const view = make({ actionConfig: { customImageBase64: data.text } }, { theme: "streamdeck" })
            compare(view.contentKind, "glow")
            verify(shown(view, "glowGlyph"))
            compare(find(view, "label").text, "Launch")
            verify(find(view, "boxGradient").visible)
            const plain = make({ actionConfig: { customImageBase64: data.text } }, { theme: "default" })
            compare(find(plain, "glyph").text, "bolt")
        }

        // ---- streamdeck label and live values

        function test_streamdeckShowsLiveValueAndLabel() {
            fixture.setLiveData("statCpu", "12%")
            const view = make({ actionType: "statCpu", icon: "cpu", label: "CPU" }, { theme: "streamdeck" })
            compare(find(view, "liveValue").text, "12%")
            compare(find(view, "label").text, "CPU")
            fixture.setLiveData("statCpu", "47%")
            tryCompare(find(view, "liveValue"), "text", "47%")

            // Elsewhere the live value is not shown and no theme but streamdeck prints the label.
            for (const theme of ["default", "neon", "emoji", "retro"]) {
                const other = make({ actionType: "statCpu", icon: "cpu", label: "CPU" }, { theme: theme })
                compare(find(other, "liveValue"), null)
                compare(find(other, "label"), null)
            }
        }

        function test_streamdeckWithoutLiveValueGlows() {
            const view = make({ actionType: "statBattery", icon: "battery" }, { theme: "streamdeck" })
            compare(view.contentKind, "glow")
            compare(find(view, "glowGlyph").text, "battery_full")
        }

        function test_longLabelIsCutOnOneLine() {
            const view = make({ label: "A label far too long to fit on one line of a tile" }, { theme: "streamdeck" })
            const label = find(view, "label")
            verify(label.truncated)
            compare(label.lineCount, 1)
        }

        // ---- glyphs, emoji, application icons

        function test_emojiTheme_data() {
            return [
                { tag: "mic", icon: "mic", emoji: "🎤" },
                { tag: "micOff", icon: "micOff", emoji: "✨" },
                { tag: "zap", icon: "zap", emoji: "✨" },
                { tag: "terminal", icon: "terminal", emoji: "💻" },
            ]
        }
        function test_emojiTheme(data) {
            const view = make({ icon: data.icon }, { theme: "emoji" })
            compare(find(view, "emoji").text, data.emoji)
            compare(view._emojiForIcon(data.icon), data.emoji)
        }

        function test_glyphColourByTheme() {
            const black87 = CV.alpha("black", 0.87)
            for (const theme of ["retro", "neo_brutalism"])
                verify(sameColor(find(make({}, { theme: theme }), "glyph").color, black87), theme)
            verify(Qt.colorEqual(find(make({ color: "green" }, { theme: "minimal" }), "glyph").color, "#22C55E"))
        }

        // A tile colour too close to the grey box ("ink") gives way to the light ink; one that
        // stands out is kept.
        function test_glyphStandsOutFromTheBox() {
            verify(Qt.colorEqual(find(make({ color: "ink" }, { theme: "default" }), "glyph").color, CV.theme.text))
            verify(Qt.colorEqual(find(make({ color: "amber" }, { theme: "default" }), "glyph").color, "#FF9E0B"))
        }

        function test_applicationIconTakesTheCentre() {
            fixture.scriptIcon("C:/Apps/none.exe", "none")
            const view = make({ actionType: "openApp", icon: "terminal", actionConfig: { appPath: "C:/Apps/none.exe" } },
                              { theme: "default" })
            compare(view.contentKind, "appIcon")
            const icon = find(view, "appIcon")
            compare(icon.size, 135)
            tryCompare(icon, "loading", false)
            // No icon: the tile's glyph stands in.
            tryVerify(function() { return find(view, "glyph") !== null })
            compare(find(view, "glyph").text, "terminal")

            // Only openApp tiles carry an application.
            const url = make({ actionType: "openUrl", actionConfig: { appPath: "C:/Apps/none.exe" } })
            compare(url.contentKind, "glyph")
        }

        // ---- box details

        function test_unknownThemeGetsTheDefaultBoxWithoutSheen() {
            const unknown = make({}, { theme: "galaxy" })
            compare(find(unknown, "boxFill").radius, 44)
            verify(!find(unknown, "sheen").visible)
            verify(find(make({}, { theme: "default" }), "sheen").visible)
        }

        function test_neoBrutalistPaletteFollowsPosition() {
            const first = make({ position: 0 }, { theme: "neo_brutalism" })
            const ninth = make({ position: 8 }, { theme: "neo_brutalism" })
            const last = make({ position: 7 }, { theme: "neo_brutalism" })
            verify(Qt.colorEqual(find(first, "boxFill").color, find(ninth, "boxFill").color))
            verify(Qt.colorEqual(find(first, "boxFill").color, "#FF90E8"))
            tryVerify(function() { return Qt.colorEqual(find(last, "shadow0").color, "#FF90E8") })
            compare(find(last, "pattern").patternIndex, 1)
            verify(find(last, "pattern").visible)
        }

        // ---- press

        function test_pressFeedback_data() {
            return [
                { tag: "both on", sound: true, haptic: true, tileSound: null, clicks: 1, impacts: [Feedback.Heavy, Feedback.Light] },
                { tag: "tile has a sound", sound: true, haptic: true, tileSound: "coin.wav", clicks: 0, impacts: [Feedback.Heavy, Feedback.Light] },
                { tag: "haptics off", sound: true, haptic: false, tileSound: null, clicks: 1, impacts: [] },
                { tag: "sound off", sound: false, haptic: true, tileSound: null, clicks: 0, impacts: [Feedback.Heavy, Feedback.Light] },
            ]
        }
        function test_pressFeedback(data) {
            fixture.setFeedback(data.sound, data.haptic)
            const view = make({ sound: data.tileSound })
            const tapped = createTemporaryObject(spyComponent, scene, { target: view, signalName: "tapped" })
            mousePress(view)
            compare(clicks.count, data.clicks)
            compare(impacts.count, Math.min(1, data.impacts.length))
            mouseRelease(view)
            compare(impacts.count, data.impacts.length)
            for (let i = 0; i < data.impacts.length; ++i)
                compare(impacts.signalArguments[i][0], data.impacts[i])
            compare(clicks.count, data.clicks)
            compare(tapped.count, 1)
        }

        function test_pressScalesTheTile() {
            const view = make({})
            compare(view.scale, 1)
            mousePress(view)
            verify(view.pressed)
            tryCompare(view, "scale", 0.96)
            mouseRelease(view)
            verify(!view.pressed)
            tryCompare(view, "scale", 1)
        }

        function test_rotationTurnsTheContentOnly() {
            const view = make({})
            view.contentRotation = Math.PI / 2
            tryCompare(find(view, "content"), "rotation", 90)
            compare(view.rotation, 0)
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
