import QtQuick
import QtQuick.Controls
import Corvanta

// The phone role's root screen: one current view out of eight, the tile being edited, the run of a
// tile with its confirmation, sound, haptics and toast, and the turn of tile content with the
// device. Every view lies over the drifting mesh on a black page.
Item {
    id: shell
    objectName: "phoneShell"

    required property AppStore store
    required property PhoneDevice device

    // "welcome", "pair", "connected", "home", "editDeck", "editTile", "pickAction", "screenShare".
    property string view: "welcome"
    property var draft: null
    property bool isNew: false
    // Radians tile content is turned by: 0, π, π/2 or −π/2.
    property real contentAngle: 0

    readonly property alias session: session
    readonly property bool connected: session.connected
    // Re-establishing the link keeps the screen in use rather than flashing the pairing face.
    readonly property bool linkUp: session.linkUp
    // What the view shows, the redirects to the welcome face applied.
    readonly property string shownView: linkUp, session.shownView(view)
    property bool _started: false

    focus: true

    function _go(next) {
        device.lockPortraitUp()
        view = next
        // Back and Escape keep working whichever field had the focus.
        forceActiveFocus()
    }

    function _toast(message, color, icon) {
        toast.show(message, color, icon)
    }

    function _blank() {
        return PhoneCatalog.blankDraft()
    }

    function _applyDefaults(tile, entry) {
        return PhoneCatalog.applyDefaults(tile, entry)
    }

    function _run(tile) {
        if (!tile || !session.claimTile(tile.id))
            return
        if (tile.requiresConfirmation === true) {
            _confirm(tile, function (answer) {
                if (answer === true)
                    _start(tile)
                else
                    session.releaseTile(tile.id)
            })
        } else {
            _start(tile)
        }
    }

    function _start(tile) {
        if (typeof tile.sound === "string" && tile.sound !== "")
            device.playSound(tile.sound)
        if (storeView.hapticFeedback)
            device.impact(Feedback.Light)
        session.runTile(tile)
    }

    function _finished(run, message, status) {
        if (status === "success") {
            _toast(message, "#14694F", "check_rounded")
            device.countSuccessfulRun()
        } else if (status === "offline") {
            _toast("Offline \u2014 unreachable", "#8A5A00", "wifi_off")
        } else {
            _toast(message, "#B4231B", "close_rounded")
        }
    }

    // The computer asks its user before running the tile; the run goes on waiting for the answer.
    function _waiting(run) {
        _toast("Waiting for permission on " + store.macName + "\u2026", "#8A5A00", "hourglass_empty")
    }

    // Tapped while the link comes back: the tile runs once it is back.
    function _queued(run) {
        _toast("Will run when " + store.macName + " is back", "#8A5A00", "schedule")
    }

    // Yields true ("Run it"), false ("Cancel") or undefined (dismissed) to answer().
    function _confirm(tile, answer) {
        confirmDialog.ask(tile, answer)
    }

    function _save() {
        const deckId = session.activeDeckId
        const saved = isNew ? session.addTile(deckId, draft) : session.updateTile(deckId, draft)
        if (!saved) {
            _toast("The tile could not be saved", "#B4231B", "close_rounded")
            return
        }
        _toast(isNew ? "Tile added" : "Tile saved", "#14694F", "check_rounded")
        _go("editDeck")
    }

    // Back or Escape goes one view back.
    function _back() {
        if (confirmDialog.visible)
            return false
        switch (shownView) {
        case "editDeck":
        case "screenShare":
            _go("home")
            return true
        case "editTile":
            _go("editDeck")
            return true
        case "pickAction":
            _go(isNew ? "editDeck" : "editTile")
            return true
        case "pair":
            if (view === "pair") {
                _go("welcome")
                return true
            }
            return false
        default:
            return false
        }
    }

    function _listenToRotation() {
        device.listenToRotation()
    }

    function _updateOrientation() {
        device.lockPortraitUp()
    }

    Keys.onEscapePressed: event => { event.accepted = _back() }
    Keys.onBackPressed: event => { event.accepted = _back() }

    Component.onCompleted: {
        _updateOrientation()
        _listenToRotation()
        // Already linked at start: straight to the home screen, without loading the pairing face
        // (and its camera) for one frame.
        _redirect()
        _started = true
        _pairFromLink()
    }
    Component.onDestruction: device.stopListening()

    // The redirects, one frame after the view was drawn.
    function _redirect() {
        if (!store.ready || !session.hasSeenOnboarding)
            return
        const next = session.redirect(view)
        if (next !== view)
            view = next
    }
    onViewChanged: Qt.callLater(_redirect)
    onLinkUpChanged: Qt.callLater(_redirect)
    onConnectedChanged: Qt.callLater(_redirect)

    PhoneSession {
        id: session
        store: shell.store
        onRunFinished: (run, message, status) => shell._finished(run, message, status)
        onRunWaiting: run => shell._waiting(run)
        onRunQueued: run => shell._queued(run)
        onResumeRefused: error => shell._toast(error, "#B4231B", "link_off")
        onComputerUnproven: warning => shell._toast(warning, "#B4231B", "link_off")
        onComputerNotice: message => shell._toast(message, "#8A5A00", "info")
        onScreenShareProblem: reason => shell._toast(reason, "#B4231B", "desktop_access_disabled")
        onHasSeenOnboardingChanged: Qt.callLater(shell._redirect)
    }

    StoreView {
        id: storeView
        store: shell.store
    }

    PairingLinkInbox {
        id: pairingLinks
        store: shell.store
    }

    // A pairing link on the first start is what the person asked for: it pairs at once and the
    // introduction slides are skipped.
    PhonePairing {
        id: linkWatch
        store: shell.store
        onPendingLinkChanged: Qt.callLater(shell._pairFromLink)
    }

    function _pairFromLink() {
        if (!store.ready || session.hasSeenOnboarding || !linkWatch.hasPendingLink)
            return
        session.markOnboardingSeen()
        _go("welcome")
    }

    // The tiles' own press feedback goes to the device.
    Connections {
        target: Feedback
        function onImpacted(strength) { shell.device.impact(strength) }
        function onClicked() { shell.device.clickSound() }
    }

    Connections {
        target: shell.device
        function onTilted(x, y) {
            const angle = shell.device.rotationFor(x, y)
            if (angle !== shell.contentAngle)
                shell.contentAngle = angle
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    MeshBackground {
        anchors.fill: parent
    }

    // Each screen is loaded by its file, so only the one shown is compiled and kept: on the home
    // screen the phone carries neither the pairing camera and code reader nor the editors.
    Loader {
        id: screen
        objectName: "screen"
        anchors.fill: parent
        // The banner takes its own room: the screen below it stays whole.
        anchors.topMargin: reconnectBanner.shown ? reconnectBanner.height + 16 : 0

        readonly property string file: {
            if (!shell.store.ready || !shell._started)
                return ""
            if (!session.hasSeenOnboarding)
                return "OnboardingSliderScreen.qml"
            switch (shell.shownView) {
            case "connected": return "Connected.qml"
            case "home": return "Home.qml"
            case "editDeck": return "EditDeck.qml"
            case "editTile": return shell.draft ? "EditTile.qml" : "EditDeck.qml"
            case "pickAction": return "PickAction.qml"
            case "screenShare": return "ScreenShareView.qml"
            default: return "PhoneWelcome.qml"
            }
        }

        function _show() {
            if (file === "")
                sourceComponent = loadingFace
            else
                setSource(file, shell._screenProperties(file))
        }
        onFileChanged: _show()
        Component.onCompleted: _show()
        onLoaded: settled.restart()
    }

    // Compiling and building a screen frees much of what it allocated; once the screen has been
    // drawn for a while, that memory goes back to the system.
    Timer {
        id: settled
        interval: 2000
        onTriggered: shell.device.releaseFreedMemory()
    }

    // What each screen file is given; bindings keep following the shell.
    function _screenProperties(file) {
        switch (file) {
        case "Connected.qml":
            return { macName: Qt.binding(() => shell.store.macName) }
        case "Home.qml":
            return { store: store, device: device, session: session,
                     contentAngle: Qt.binding(() => shell.contentAngle) }
        case "EditDeck.qml":
            return { store: store, session: session, contentAngle: Qt.binding(() => shell.contentAngle) }
        case "EditTile.qml":
            return { store: store, session: session, device: device,
                     tile: Qt.binding(() => shell.draft), isNew: Qt.binding(() => shell.isNew) }
        case "PickAction.qml":
            return {}
        case "ScreenShareView.qml":
            return { store: store, device: device }
        default:
            return { store: store }
        }
    }

    // The screens' requests; each screen has only some of these signals.
    Connections {
        target: screen.item
        ignoreUnknownSignals: true

        function onPaired() { shell._go("connected") }
        function onToastRequested(message, color, icon) { shell._toast(message, color, icon) }
        function onContinueRequested() { shell._go("home") }
        function onRunRequested(tile) { shell._run(tile) }
        function onGoRequested(next) { shell._go(next) }
        function onBack() {
            if (screen.file === "PickAction.qml")
                shell._go(shell.isNew ? "editDeck" : "editTile")
            else
                shell._go("home")
        }
        function onAddTile() {
            shell.draft = shell._blank()
            shell.isNew = true
            shell._go("pickAction")
        }
        function onEditTile(tile) {
            shell.draft = Object.assign({}, tile)
            shell.isNew = false
            shell._go("editTile")
        }
        function onEdited(tile) { shell.draft = tile }
        function onPickAction() { shell._go("pickAction") }
        function onCancel() { shell._go("editDeck") }
        function onSave() { shell._save() }
        function onPicked(entry) {
            shell.draft = shell._applyDefaults(shell.draft, entry)
            shell._go("editTile")
        }
        function onCloseRequested() { shell._go("home") }
    }

    Component {
        id: loadingFace
        Item {
            Spinner {
                anchors.centerIn: parent
                color: "#18D2C2"
            }
        }
    }

    ConfirmRunDialog {
        id: confirmDialog
    }

    // While the link comes back on the screens in use; the pairing faces say it their own way.
    ReconnectBanner {
        id: reconnectBanner
        readonly property bool shown: shell.store.connectionState === "reconnecting" && session.hasSeenOnboarding
                                      && ["welcome", "pair"].indexOf(shell.shownView) < 0
        visible: shown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        macName: shell.store.macName
        onRetryRequested: session.reconnectPhone()
    }

    // The pairing screen takes the agreed link; while linked it shows once the connection is closed,
    // from the home screen as after "Disconnect".
    ReplacePairingDialog {
        inbox: pairingLinks
        onAgreed: {
            if (!shell.linkUp)
                return
            shell._go("home")
            session.disconnectPhone()
        }
    }

    PhoneToast {
        id: toast
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
    }
}
