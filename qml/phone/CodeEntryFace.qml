import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvanta

// The code entry on a black page: back and scan buttons, the title, where the code will go, the
// six code boxes (or the pairing's progress), the round keypad and the manual address button.
Rectangle {
    id: face
    objectName: "codeEntryFace"

    property string code
    property bool submitting: false
    property string manualHost
    property int manualPort: 53117
    readonly property string _manualAddress: manualHost + ":" + manualPort
    property string foundMacName

    signal digitTyped(string digit)
    signal backspaceTyped()
    // Text pasted while the face has the keyboard: digits or a whole pairing link.
    signal textPasted(string text)
    signal cancelled()
    signal scanRequested()
    signal manualIpRequested()

    color: "black"

    // A hardware keyboard types the code too: digits, Backspace, paste; Escape leaves.
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onPressed: event => {
        if (event.matches(StandardKey.Paste)) {
            clipboardReader.text = ""
            clipboardReader.paste()
            if (clipboardReader.text !== "")
                face.textPasted(clipboardReader.text)
            clipboardReader.text = ""
            event.accepted = true
        } else if (event.key === Qt.Key_Backspace) {
            face.backspaceTyped()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            face.cancelled()
            event.accepted = true
        } else if (/^[0-9]$/.test(event.text)) {
            face.digitTyped(event.text)
            event.accepted = true
        }
    }

    // Reads the clipboard; never shown and never focused.
    TextInput {
        id: clipboardReader
        visible: false
        activeFocusOnPress: false
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 24
            y: 16
            width: face.width - 48
            height: Math.max(face.height, implicitHeight + 32) - 32
            spacing: 0

            RowLayout {
                Layout.fillWidth: true

                GlyphButton {
                    objectName: "codeBackButton"
                    glyph: "arrow_back_ios_new_rounded"
                    color: CV.alpha("white", 0.7)
                    onClicked: face.cancelled()
                }
                Item { Layout.fillWidth: true }
                GlyphButton {
                    objectName: "scanButton"
                    glyph: "qr_code_scanner_rounded"
                    color: "#18D2C2"
                    onClicked: face.scanRequested()
                }
            }

            Text {
                Layout.topMargin: 16
                Layout.fillWidth: true
                text: "Enter Code"
                color: "white"
                font.pixelSize: 32
                font.weight: Font.ExtraBold
                horizontalAlignment: Text.AlignHCenter
            }

            RowLayout {
                objectName: "statusLine"
                Layout.topMargin: 12
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width - 32
                visible: !face.submitting
                spacing: face.manualHost === "" && face.foundMacName === "" ? 8 : 6

                Spinner {
                    visible: face.manualHost === "" && face.foundMacName === ""
                    implicitWidth: 12
                    implicitHeight: 12
                    strokeWidth: 1.5
                    color: "#18D2C2"
                }
                Glyph {
                    visible: face.manualHost !== "" || face.foundMacName !== ""
                    name: face.manualHost !== "" ? "computer_rounded" : "wifi_tethering_rounded"
                    size: 16
                    color: face.manualHost !== "" ? "#18D2C2" : "#4CAF50"
                }
                Text {
                    objectName: "statusText"
                    Layout.fillWidth: true
                    text: face.manualHost !== "" ? "Connecting manually to " + face._manualAddress
                        : face.foundMacName !== "" ? "Enter code shown on " + face.foundMacName
                        : "Searching for Computer on Wi-Fi..."
                    textFormat: Text.PlainText
                    color: face.manualHost === "" && face.foundMacName === "" ? CV.alpha("white", 0.38)
                                                                              : CV.alpha("white", 0.7)
                    font.pixelSize: 14
                    // An address with its port may take a second line.
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

            ColumnLayout {
                objectName: "connectingIndicator"
                visible: face.submitting
                Layout.alignment: Qt.AlignHCenter
                spacing: 16

                Spinner {
                    Layout.alignment: Qt.AlignHCenter
                    strokeWidth: 2.5
                    color: "#18D2C2"
                }
                Text {
                    text: "Connecting to Computer..."
                    color: CV.alpha("white", 0.7)
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
            }

            CodeRow {
                visible: !face.submitting
                Layout.fillWidth: true
                code: face.code
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

            RoundKeypad {
                visible: !face.submitting
                Layout.fillWidth: true
                onDigitTyped: (digit) => face.digitTyped(digit)
                onBackspaceTyped: face.backspaceTyped()
                onCancelled: face.cancelled()
            }

            Item { Layout.fillHeight: true; Layout.minimumHeight: 16 }

            T.AbstractButton {
                id: ipButton
                objectName: "manualIpButton"
                visible: !face.submitting
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                padding: 8
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                contentItem: Row {
                    spacing: 8
                    Glyph {
                        id: ipGlyph
                        anchors.verticalCenter: parent.verticalCenter
                        name: "settings_ethernet_rounded"
                        size: 18
                        color: "#18D2C2"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, column.width - ipGlyph.width - 24)
                        text: face.manualHost !== "" ? "Change IP: " + face._manualAddress : "Connect via IP Address"
                        textFormat: Text.PlainText
                        color: "#18D2C2"
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                }
                onClicked: face.manualIpRequested()
            }

            Item { implicitHeight: 16 }
        }
    }
}
