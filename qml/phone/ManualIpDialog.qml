import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Corvanta

// Asks for the computer's address and, optionally, its port ("host:port" in the address field works
// too). An empty address removes the manual address, so the computer found on the network is used
// again; an address without a port means the usual 53117.
Dialog {
    id: dialog
    objectName: "manualIpDialog"

    signal hostChosen(string host, int port)

    readonly property int defaultPort: 53117

    function openWith(host, port) {
        field.text = host
        portField.text = host !== "" && port > 0 && port !== defaultPort ? String(port) : ""
        open()
    }

    function _submit() {
        if (portField.text === "" || portField.acceptableInput)
            accept()
    }

    // {host, port}: a port written after the address wins over an empty port field.
    function _choice() {
        let host = field.text.trim()
        let port = portField.text.trim() !== "" ? parseInt(portField.text.trim(), 10) : 0
        const split = /^([^:\s]+):(\d{1,5})$/.exec(host)
        if (split) {
            host = split[1]
            if (port === 0)
                port = parseInt(split[2], 10)
        }
        if (!(port >= 1 && port <= 65535))
            port = defaultPort
        return { host: host, port: port }
    }

    onOpened: field.forceActiveFocus()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 360)
    modal: true
    Overlay.modal: Scrim {}
    title: "Connect with IP"

    background: Rectangle {
        radius: 28
        color: "#1E1E1F"
    }

    Column {
        width: parent.width
        spacing: 8

        TextField {
            id: field
            objectName: "manualIpField"
            width: parent.width
            color: "white"
            placeholderText: "e.g. 192.168.1.15"
            placeholderTextColor: CV.theme.secondaryText
            inputMethodHints: Qt.ImhUrlCharactersOnly
            Keys.onReturnPressed: dialog._submit()
            Keys.onEnterPressed: dialog._submit()
        }
        TextField {
            id: portField
            objectName: "manualPortField"
            width: parent.width
            color: "white"
            placeholderText: "Port (optional, 53117)"
            placeholderTextColor: CV.theme.secondaryText
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator { bottom: 1; top: 65535 }
            // An empty port is allowed (the usual one), which the validator alone would refuse.
            Keys.onReturnPressed: dialog._submit()
            Keys.onEnterPressed: dialog._submit()
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "manualIpCancel"
            text: "Cancel"
            flat: true
            Material.foreground: CV.alpha("white", 0.54)
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "manualIpOk"
            text: "OK"
            flat: true
            Material.foreground: "#18D2C2"
            enabled: portField.text === "" || portField.acceptableInput
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: {
        const choice = _choice()
        hostChosen(choice.host, choice.port)
    }
}
