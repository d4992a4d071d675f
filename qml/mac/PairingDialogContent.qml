import QtQuick
import QtQuick.Templates as T
import Corvanta

// The body of the "Pair Phone" dialog, for pairing a further phone: the code as digits and as a
// QR code with its countdown, and "New Code". Asks to be closed when a phone connects or pairs
// while it is open, and by its close button. Below the code, the phones already paired, each of
// which can be forgotten once the user agrees, and the switch that still lets phones without
// encryption in.
Rectangle {
    id: dialog
    objectName: "pairingDialogContent"

    required property AppStore store

    signal closeRequested()

    property string _lastConnection: ""
    property bool _shown: false  // the devices present at opening are no news

    implicitWidth: 380
    implicitHeight: content.implicitHeight + 2 * 24
    radius: 24
    color: "#15171C"
    border.color: Qt.rgba(1, 1, 1, 0.1)
    border.width: 1

    PairingCodeView {
        id: pairing
        store: dialog.store
        active: dialog.visible
    }
    // A pairing always puts the phone's record in front, so a new row means a phone just paired,
    // also while another one is connected.
    DeviceListModel {
        id: devices
        store: dialog.store
        onRowsInserted: if (dialog._shown) dialog.closeAfterFrame()
    }
    Connections {
        target: dialog.store
        function onStateChanged() { dialog.followConnection() }
    }

    function followConnection() {
        const state = dialog.store.connectionState
        if (state === "connected" && dialog._lastConnection !== "connected") closeAfterFrame()
        dialog._lastConnection = state
    }
    function closeAfterFrame() {
        Qt.callLater(function() { if (dialog.visible) dialog.closeRequested() })
    }

    ForgetPhoneDialog {
        id: forgetDialog
        onForgetConfirmed: deviceId => dialog.store.forgetDevice(deviceId)
    }

    Component.onCompleted: {
        dialog._lastConnection = dialog.store.connectionState
        dialog._shown = true
        if (!pairing.hasCode) Qt.callLater(pairing.newCode)
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Item {
            width: parent.width
            height: 32

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "Pair Phone"
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            T.AbstractButton {
                id: closeCross
                objectName: "closeCross"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                hoverEnabled: true
                Accessible.name: "Close"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: Text {
                    text: "×"
                    color: Qt.rgba(1, 1, 1, closeCross.hovered ? 0.9 : 0.6)
                    font.pixelSize: 24
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 16
                    color: closeCross.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                }
                FocusRing {
                    shown: closeCross.visualFocus
                    controlRadius: 16
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: dialog.closeRequested()
            }
        }
        Text {
            width: parent.width
            text: "Enter the code or scan the QR code using the Corvanta app on your phone to connect."
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
            lineHeight: 1.25
            wrapMode: Text.WordWrap
        }
        WebPairingOffer {
            id: webOffer
            width: parent.width
            view: pairing
            qrSize: 140
            boxPadding: 12
        }
        PairingCodePanel {
            visible: !webOffer.shown
            anchors.horizontalCenter: parent.horizontalCenter
            view: pairing
            qrSize: 140
            quietZone: false
            digitSize: 32
            boxPadding: 12
            expiredLabel: "Refresh"
        }
        Column {
            objectName: "pairedPhones"
            visible: devices.count > 0
            width: parent.width
            spacing: 6

            Text {
                text: "Paired phones"
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            Repeater {
                model: devices
                delegate: Rectangle {
                    id: phoneRow
                    required property string deviceId
                    required property string name
                    required property string detail
                    width: parent.width
                    height: 48
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.05)

                    Column {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: forgetButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: phoneRow.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            text: phoneRow.detail
                            textFormat: Text.PlainText
                            color: CV.theme.secondaryText
                            font.pixelSize: 11
                            elide: Text.ElideRight
                        }
                    }
                    TintedButton {
                        id: forgetButton
                        objectName: "forget_" + phoneRow.name
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        implicitHeight: 32
                        leftPadding: 10
                        rightPadding: 10
                        label: "Forget this phone"
                        look: "flat"
                        tint: CV.theme.danger
                        fontSize: 12
                        onClicked: forgetDialog.ask(phoneRow.deviceId, phoneRow.name)
                    }
                }
            }
        }
        T.Switch {
            id: plainSwitch
            objectName: "allowUnencryptedPhones"
            width: parent.width
            implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight)
            checked: pairing.allowUnencryptedPhones
            onToggled: pairing.allowUnencryptedPhones = checked
            hoverEnabled: true
            contentItem: Text {
                rightPadding: plainSwitch.indicator.width + 12
                text: "Allow phones without encryption"
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }
            indicator: Rectangle {
                x: plainSwitch.width - width
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 36
                implicitHeight: 20
                radius: 10
                color: plainSwitch.checked ? "#EF4444" : Qt.rgba(1, 1, 1, 0.15)
                Rectangle {
                    x: plainSwitch.checked ? parent.width - width - 2 : 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    radius: 8
                    color: "white"
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            TintedButton {
                objectName: "newCodeButton"
                visible: pairing.hasCode && !pairing.expired
                glyph: "refresh"
                label: "New Code"
                look: "tinted"
                onClicked: pairing.newCode()
            }
        }
    }
}
