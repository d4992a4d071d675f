import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Corvanta

// A modal sheet for choosing a GIF from the GIF service: trending GIFs until something is searched
// for. Without an API key it says how to get one and takes it. Reports the chosen GIF's full-size
// address through `chosen`, or nothing when dismissed.
Popup {
    id: sheet

    required property AppStore store

    signal chosen(url address)

    // The key form shows over the search while a saved key is being changed.
    property bool changingKey: false
    readonly property bool askingForKey: !search.hasKey || changingKey

    function changeKey() {
        keyError.text = ""
        keyField.text = ""
        changingKey = true
        keyField.forceActiveFocus()
    }
    function keepKey() {
        keyError.text = ""
        keyField.text = ""
        changingKey = false
        query.forceActiveFocus()
    }

    objectName: "gifPicker"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(640, (parent ? parent.width : 700) - 48)
    height: Math.min(600, (parent ? parent.height : 700) - 48)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onClosed: changingKey = false
    onOpened: {
        if (search.hasKey) {
            query.forceActiveFocus()
            search.search(query.text)
        } else {
            keyField.forceActiveFocus()
        }
    }

    GifSearch {
        id: search
        store: sheet.store
    }

    Timer {
        id: typingPause
        interval: 400
        onTriggered: search.search(query.text)
    }

    Overlay.modal: Scrim {}

    background: Rectangle {
        radius: 16
        color: "#16181F"
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 10

            Glyph { name: "gif_box"; size: 24; color: "#18D2C2" }
            Label {
                text: "Search GIPHY"
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "white"
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "closeGifPicker"
                text: "\u00D7"
                font.pixelSize: 20
                ToolTip.visible: hovered
                ToolTip.text: "Close"
                Accessible.name: "Close"
                onClicked: sheet.close()
            }
        }

        // Searching, once there is a key.
        ColumnLayout {
            visible: !sheet.askingForKey
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 12

            TextField {
                id: query
                objectName: "gifQuery"
                Layout.fillWidth: true
                placeholderText: "Search GIFs"
                placeholderTextColor: CV.theme.secondaryText
                selectByMouse: true
                onTextEdited: typingPause.restart()
                onAccepted: {
                    typingPause.stop()
                    search.search(text)
                }
            }

            TabBar {
                Layout.fillWidth: true
                Material.accent: "#18D2C2"
                currentIndex: query.text.trim() === "" ? 0 : 1
                background: Item {}
                TabButton {
                    text: "Trending"
                    font.capitalization: Font.MixedCase
                    onClicked: {
                        query.text = ""
                        search.search("")
                    }
                }
                TabButton {
                    text: "Search"
                    font.capitalization: Font.MixedCase
                    onClicked: query.forceActiveFocus()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    anchors.centerIn: parent
                    running: search.status === GifSearch.Loading
                }

                ColumnLayout {
                    objectName: "gifError"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    visible: search.status === GifSearch.Failed
                    spacing: 12
                    Label {
                        text: search.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: "#F87171"
                        Layout.fillWidth: true
                    }
                    Button {
                        objectName: "retryGifs"
                        text: "Try again"
                        font.capitalization: Font.MixedCase
                        Layout.alignment: Qt.AlignHCenter
                        onClicked: search.search(query.text)
                    }
                }

                Label {
                    anchors.centerIn: parent
                    visible: search.status === GifSearch.Ready && search.results.length === 0
                    text: "No GIFs found."
                    color: Qt.rgba(1, 1, 1, 0.6)
                }

                GridView {
                    id: results
                    objectName: "gifResults"
                    anchors.fill: parent
                    visible: search.status === GifSearch.Ready
                    clip: true
                    model: search.results
                    readonly property int columns: Math.max(2, Math.floor(width / 140))
                    cellWidth: Math.floor(width / columns)
                    cellHeight: cellWidth
                    keyNavigationEnabled: true
                    activeFocusOnTab: true
                    ScrollBar.vertical: ScrollBar {}
                    Keys.onReturnPressed: if (currentIndex >= 0) sheet._choose(search.results[currentIndex])

                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        objectName: "gif_" + index
                        width: results.cellWidth
                        height: results.cellHeight
                        padding: 4
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered && modelData.title !== ""
                        ToolTip.text: modelData.title
                        Accessible.name: modelData.title
                        onClicked: sheet._choose(modelData)
                        contentItem: Rectangle {
                            radius: 8
                            clip: true
                            color: Qt.rgba(1, 1, 1, 0.06)
                            border.color: results.activeFocus && results.currentIndex === index ? "#18D2C2" : "transparent"
                            border.width: 2
                            AnimatedImage {
                                anchors.fill: parent
                                anchors.margins: 2
                                source: modelData.previewUrl
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                        }
                    }
                }
            }
        }

        // No key yet, or another one: how to get one, and a place to put it.
        ColumnLayout {
            objectName: "gifNoKey"
            visible: sheet.askingForKey
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12

            Item { Layout.fillHeight: true }
            Label {
                text: sheet.changingKey ? "Change the GIPHY API key" : "GIF search needs a GIPHY API key"
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "white"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
            }
            Label {
                text: "Create a free key at developers.giphy.com (Create an App, then choose API), "
                      + "copy the 32-character key and paste it here. It is kept with your settings on this computer."
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.7)
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    id: keyField
                    objectName: "gifKeyField"
                    Layout.fillWidth: true
                    placeholderText: "API key"
                    placeholderTextColor: CV.theme.secondaryText
                    echoMode: TextInput.Password
                    onAccepted: saveKey.clicked()
                }
                AccentButton {
                    id: saveKey
                    objectName: "saveGifKey"
                    text: "Save key"
                    font.capitalization: Font.MixedCase
                    onClicked: {
                        keyError.text = search.saveApiKey(keyField.text)
                        if (keyError.text === "") {
                            sheet.keepKey()
                            search.search(query.text)
                        }
                    }
                }
            }
            // While changing a saved key: keep it, or forget it.
            RowLayout {
                visible: sheet.changingKey
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "keepGifKey"
                    text: "Cancel"
                    flat: true
                    font.capitalization: Font.MixedCase
                    onClicked: sheet.keepKey()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "removeGifKey"
                    text: "Remove key"
                    flat: true
                    font.capitalization: Font.MixedCase
                    contentItem: Label {
                        text: "Remove key"
                        color: "#F87171"
                        font.weight: Font.Medium
                        font.underline: parent.visualFocus
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        search.removeApiKey()
                        sheet.changingKey = false
                        keyField.text = ""
                        keyError.text = ""
                        keyField.forceActiveFocus()
                    }
                }
            }
            Label {
                id: keyError
                objectName: "gifKeyError"
                visible: text !== ""
                color: "#F87171"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Item { Layout.fillHeight: true }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.topMargin: 4
            spacing: 8

            Button {
                objectName: "changeGifKey"
                visible: search.hasKey && !sheet.changingKey
                text: "Change key"
                flat: true
                font.capitalization: Font.MixedCase
                font.pixelSize: 12
                onClicked: sheet.changeKey()
            }
            Item { Layout.fillWidth: true }
            Label {
                text: "Powered by GIPHY"
                font.pixelSize: 11
                color: CV.theme.secondaryText
            }
        }
    }

    function _choose(gif) {
        if (!gif || !gif.originalUrl)
            return
        chosen(gif.originalUrl)
        close()
    }
}
