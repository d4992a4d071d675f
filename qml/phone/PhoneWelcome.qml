import QtQuick
import Corvanta

// What the phone shows while it is not linked to a computer: the welcome page, the code entry and
// the QR scanner. Every way a pairing link arrives (camera, picture, pasted text, the program's
// argument, a clicked link) goes through _onQRCodeScanned.
Item {
    id: welcome
    objectName: "phoneWelcome"

    required property AppStore store

    signal paired()
    // Errors show in coral with a warning or close glyph; color and icon empty: the neutral bar.
    signal toastRequested(string text, string color, string icon)

    property bool submitting: false
    property bool codeEntry: false
    property string code: ""
    property string manualHost: ""  // empty: none
    // The manual address's port (from the address dialog or a pairing link); the computer found on
    // the network is reached at the port its beacon names.
    property int port: 53117
    readonly property int _targetPort: manualHost !== "" ? port : pairing.foundMacPort
    property bool scanning: false
    property bool scanHandled: false

    property int _attempt: 0
    property string _lastRefusedLink: ""

    readonly property string _errorColor: "#FF6B5A"
    readonly property string _noComputerText: "No computer discovered yet. Please enter the IP address manually."
    readonly property string _pairingFailedText: "Pairing failed. Check the code and try again."
    readonly property string _refusedLinkText: "That pairing link can\u2019t be used: it does not name a computer, port and six-digit code."
    readonly property string _notALinkText: "That is not a Corvanta pairing link."
    readonly property string _notACodeText: "Paste the six-digit code or a pairing link."

    function _typeDigit(d) {
        if (submitting || code.length >= 6)
            return
        code += d
        if (code.length === 6)
            _submitCode("")
    }

    function _backspace() {
        if (submitting || code.length === 0)
            return
        code = code.slice(0, -1)
    }

    // fingerprint: the pairing link's, which the computer must have; empty for a typed code.
    function _submitCode(fingerprint) {
        submitting = true
        const host = manualHost !== "" ? manualHost : pairing.foundMacHost
        if (host === "") {
            submitting = false
            toastRequested(_noComputerText, _errorColor, "warning_rounded")
            code = ""
            return
        }
        _attempt = pairing.submitPairing(code, host, _targetPort, fingerprint)
    }

    // Pasted into the code entry: a pairing link pairs as a scanned one would; digits (spaces and
    // dashes between them allowed) are typed in.
    function _paste(text) {
        const trimmed = text.trim()
        if (pairing.readScan(trimmed).verdict !== "ignored") {
            _takeLink(trimmed)
            return
        }
        const digits = trimmed.replace(/[\s-]/g, "")
        if (!/^[0-9]{1,6}$/.test(digits)) {
            toastRequested(_notACodeText, _errorColor, "warning_rounded")
            return
        }
        for (const d of digits)
            _typeDigit(d)
    }

    function _leaveCodeEntry() {
        codeEntry = false
        code = ""
    }

    function _showManualIpDialog() {
        manualIpDialog.openWith(manualHost, port)
    }

    function _startScanner() {
        scanning = true
        scanHandled = false
        _lastRefusedLink = ""
    }

    function _stopScanner() {
        scanning = false
    }

    // Returns "accepted", "refused" or "ignored", so the entry points a person uses on purpose can
    // say why nothing happened; the camera stays silent about what it ignores.
    function _onQRCodeScanned(text) {
        if (scanHandled)
            return "ignored"
        const reading = pairing.readScan(text)
        if (reading.verdict === "refused") {
            // The camera sees the same code several times a second: one message per code.
            if (text !== _lastRefusedLink)
                toastRequested(_refusedLinkText, _errorColor, "close_rounded")
            _lastRefusedLink = text
            return "refused"
        }
        if (reading.verdict !== "accepted")
            return "ignored"
        scanHandled = true
        _stopScanner()
        if (reading.host !== "") {
            manualHost = reading.host
            if (reading.port > 0)
                port = reading.port
        }
        code = reading.code
        _submitCode(reading.fingerprint)
        return "accepted"
    }

    // A link given on purpose (picture, paste, argument, clicked link): a new act each time, shown
    // on the code entry where the pairing's progress and outcome appear.
    function _takeLink(text) {
        scanHandled = false
        _lastRefusedLink = ""
        codeEntry = true
        if (_onQRCodeScanned(text.trim()) === "ignored")
            toastRequested(_notALinkText, _errorColor, "warning_rounded")
    }

    function _takePendingLink() {
        const link = pairing.takePendingLink()
        if (link !== "")
            _takeLink(link)
    }

    PhonePairing {
        id: pairing
        store: welcome.store
        onPendingLinkChanged: if (hasPendingLink) welcome._takePendingLink()
        onPairingFinished: (attempt, ok, error) => {
            if (attempt !== welcome._attempt)
                return
            welcome.submitting = false
            if (ok) {
                welcome.paired()
                return
            }
            welcome.toastRequested(error !== "" ? error : welcome._pairingFailedText, welcome._errorColor,
                                   "close_rounded")
            welcome.code = ""
        }
    }

    Component.onCompleted: _takePendingLink()

    WelcomePage {
        anchors.fill: parent
        visible: !welcome.scanning && !welcome.codeEntry
        canWake: pairing.canWake
        reconnectName: pairing.pairedMacName
        onReconnectRequested: pairing.reconnect()
        onPairRequested: {
            welcome.codeEntry = true
            welcome.code = ""
        }
        onWakeRequested: {
            pairing.wakeMac()
            welcome.toastRequested("Sent Magic Packet to wake Computer!", "#FFC107", "bolt_rounded")
        }
    }

    CodeEntryFace {
        anchors.fill: parent
        visible: !welcome.scanning && welcome.codeEntry
        code: welcome.code
        submitting: welcome.submitting
        manualHost: welcome.manualHost
        manualPort: welcome.port
        foundMacName: pairing.foundMacName
        onDigitTyped: (digit) => welcome._typeDigit(digit)
        onBackspaceTyped: welcome._backspace()
        onTextPasted: (text) => welcome._paste(text)
        onCancelled: welcome._leaveCodeEntry()
        onScanRequested: welcome._startScanner()
        onManualIpRequested: welcome._showManualIpDialog()
    }

    Loader {
        anchors.fill: parent
        active: welcome.scanning
        sourceComponent: QrScannerFace {
            onBack: welcome._stopScanner()
            onDetected: (text) => welcome._onQRCodeScanned(text)
            onLinkGiven: (text) => welcome._takeLink(text)
            onToastRequested: (text) => welcome.toastRequested(text, welcome._errorColor, "warning_rounded")
        }
    }

    ManualIpDialog {
        id: manualIpDialog
        onHostChosen: (host, port) => {
            welcome.manualHost = host
            welcome.port = port
        }
    }
}
