import QtQuick

// The phone's scenes, reached through its shell as a user would reach them.
SceneDriver {
    id: driver

    component Finger: QtObject {
        property int pointId
        property real x
        property real y
        property bool pressed: true
    }
    readonly property list<QtObject> fingers: [
        Finger { pointId: 1; x: 260; y: 470 },
        Finger { pointId: 2; x: 300; y: 500 },
        Finger { pointId: 3; x: 120; y: 200 }
    ]

    // A tile of the active deck as its editor hands it on, read from the "Edit Deck" grid.
    property var tile: null
    function takeTile(tileId) {
        tile = Object.assign({}, get("edit_" + tileId).tile)
    }

    function prepare(step) {
        const shell = get("phoneShell")
        switch (state) {
        case "shown":
            return step === 0 ? 900 : undefined
        case "welcome":
            return step === 0 ? 4000 : undefined  // the entrance runs by frames, slower on a busy machine
        case "imagePicker":
            if (step === 0) {
                get("phoneWelcome")._startScanner()
                return 900
            }
            if (step === 1) {
                get("openImageButton").clicked()
                return 900
            }
            return undefined
        case "codeEntry":
        case "addressDialog":
        case "scanner":
        case "pasteLinkDialog":
            return welcomeStep(step, get("phoneWelcome"))
        case "view":
            if (step > 0)
                return undefined
            shell._go(args.view)
            return 1200
        case "menu":
            if (step === 0) {
                shell._go("home")
                return 900
            }
            if (step === 1) {
                get("home").openMenu()
                return 900
            }
            if (step === 2 && args.then) {
                const sheet = get("home").menuSheet
                sheet.closeThen(() => sheet[args.then]())
                return 1200
            }
            return undefined
        case "editTile":
            if (step === 0) {
                shell._go("editDeck")
                return 700
            }
            if (step === 1) {
                takeTile(args.tileId)
                shell.draft = tile
                shell.isNew = false
                shell._go("editTile")
                return 900
            }
            if (step === 2 && args.open === "sounds") {
                const choice = get("soundChoice")
                get("editorScroll").contentY = Math.max(0, choice.mapToItem(get("editorScroll").contentItem, 0, 0).y - 200)
                return 300
            }
            if (step === 3 && args.open === "sounds") {
                get("soundChoice").popup.open()
                return 900
            }
            return undefined
        case "pickAction":
            if (step === 0) {
                shell._go("editDeck")
                return 700
            }
            if (step === 1) {
                shell.draft = shell._blank()
                shell.isNew = true
                shell._go("pickAction")
                return 900
            }
            return undefined
        case "confirmRun":
            if (step === 0) {
                shell._go("editDeck")
                return 700
            }
            if (step === 1) {
                takeTile(args.tileId)
                shell._go("home")
                return 900
            }
            if (step === 2) {
                shell._run(tile)
                return 900
            }
            return undefined
        case "keyboardDialog":
            if (step === 0) {
                shell._go("screenShare")
                return 900
            }
            if (step === 1) {
                get("screenShareView")._showKeyboardDialog()
                return 900
            }
            return undefined
        case "trackpad":
            if (step === 0) {
                shell._go("home")
                return 900
            }
            if (step === 1) {
                get("home").openTrackpad()
                return 900
            }
            if (step === 2 && args.fingers) {
                const trackpad = get("trackpad")
                if (args.fingers === 2)
                    trackpad._setKeyboardVisible(true)
                const down = []
                for (let i = 0; i < args.fingers; ++i)
                    down.push(fingers[i])
                trackpad.gestures.trackPoints(down)
                return 700
            }
            return undefined
        }
        throw new Error("unknown phone scene " + state)
    }

    // The pairing face: the code entry with three digits typed for a typed address, or the
    // scanner on a device without a camera; optionally with a dialog open over them.
    function welcomeStep(step, welcome) {
        if (step === 0) {
            welcome.codeEntry = true
            if (state === "codeEntry" || state === "addressDialog") {
                welcome.manualHost = "192.168.1.20"
                for (const d of "482")
                    welcome._typeDigit(d)
            } else {
                welcome._startScanner()
            }
            return 700
        }
        if (step === 1 && state === "addressDialog") {
            welcome._showManualIpDialog()
            return 900
        }
        if (step === 1 && state === "pasteLinkDialog") {
            get("pasteLinkButton").clicked()
            return 900
        }
        return undefined
    }
}
