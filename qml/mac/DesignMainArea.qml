import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The right-hand region of the designer: the active page on a phone in landscape, the connection
// line and the action catalog below it, and the tile inspector on the right while a tile is
// selected. Delete removes the selected tile, Escape clears the selection.
Item {
    id: area
    objectName: "designArea"

    required property AppStore store
    // The tile open in the inspector; it survives store changes and page switches.
    property string selectedTileId: ""

    readonly property alias mockup: mockup
    readonly property alias catalog: catalog
    readonly property string deckId: slots.shownDeckId
    readonly property bool tileShown: selectedTileId !== "" && slots.tileIds.indexOf(selectedTileId) >= 0

    DeckDesigner {
        id: designer
        store: area.store
    }
    DeckListModel {
        id: decks
        store: area.store
    }
    DeviceListModel {
        id: devices
        store: area.store
    }
    // The active page's eight slots.
    TileListModel {
        id: slots
        store: area.store
        slotCount: 8
    }

    readonly property bool hasDeck: slots.shownDeckId !== ""

    Shortcut {
        sequences: [StandardKey.Delete, "Backspace"]
        enabled: area.tileShown
        onActivated: designer.deleteTile(area.deckId, area.selectedTileId)
    }
    Shortcut {
        sequence: "Escape"
        enabled: area.selectedTileId !== ""
        onActivated: area.selectedTileId = ""
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The working column.
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 32
            Layout.topMargin: 32
            Layout.rightMargin: 32
            spacing: 8

            // The page's name; its theme and grid choices on the same line, or below it when narrow.
            Flow {
                id: header
                // From the area's own width: the column ignores size hints that change while it lays out.
                readonly property bool narrow: area.width - (area.selectedTileId !== "" ? 320 : 0) - 64 < 480
                Layout.fillWidth: true
                // Stated, so that the column neither squeezes nor stretches a wrapped header.
                readonly property real fixedHeight: !choices.visible || !narrow ? Math.max(titleLabel.implicitHeight, 32)
                                                                                : titleLabel.implicitHeight + 16 + 32
                Layout.minimumHeight: fixedHeight
                Layout.preferredHeight: fixedHeight
                Layout.maximumHeight: fixedHeight
                spacing: 16

                Label {
                    id: titleLabel
                    objectName: "deckTitle"
                    width: header.narrow || !choices.visible ? header.width : header.width - choices.width - 16
                    text: area.hasDeck ? slots.deckName : "Design"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    id: choices
                    visible: area.hasDeck
                    spacing: 16
                    topPadding: header.narrow ? 0 : (titleLabel.height - 32) / 2

                    ComboBox {
                        id: themeBox
                        objectName: "themeBox"
                        // As wide as its longest choice, so no choice is ever cut short.
                        implicitContentWidthPolicy: ComboBox.WidestText
                        width: header.narrow ? Math.min(implicitWidth, (header.width - 16) * 0.6) : implicitWidth
                        height: 32
                        font.pixelSize: 13
                        textRole: "text"
                        valueRole: "value"
                        model: [
                            { value: "default", text: "Default Theme" },
                            { value: "neon", text: "Neon Theme" },
                            { value: "minimal", text: "Minimal Theme" },
                            { value: "arcade", text: "Arcade Theme" },
                            { value: "cartoon", text: "Cartoon Theme" },
                            { value: "neo_brutalism", text: "Neo Brutalism" },
                            { value: "hologram", text: "Hologram Theme" },
                            { value: "streamdeck", text: "Stream Deck Theme" },
                            { value: "retro", text: "Retro Theme" },
                            { value: "sketch", text: "Sketch Theme" },
                            { value: "emoji", text: "Emoji Theme" },
                        ]
                        currentIndex: count > 0 ? indexOfValue(slots.deckTheme) : -1
                        onActivated: designer.setTheme(area.deckId, currentValue)
                        ToolTip.visible: hovered && !popup.visible
                        ToolTip.text: "Look of this page's tiles"
                        ToolTip.delay: 600
                    }
                    ComboBox {
                        id: gridBox
                        objectName: "gridBox"
                        implicitContentWidthPolicy: ComboBox.WidestText
                        width: header.narrow ? Math.min(implicitWidth, (header.width - 16) * 0.4) : implicitWidth
                        height: 32
                        font.pixelSize: 13
                        textRole: "text"
                        valueRole: "value"
                        model: [
                            { value: 2, text: "2x2 Grid" },
                            { value: 3, text: "3x3 Grid" },
                            { value: 4, text: "4x4 Grid" },
                        ]
                        currentIndex: count > 0 ? indexOfValue(slots.deckGridSize) : -1
                        onActivated: designer.setGridSize(area.deckId, currentValue)
                        ToolTip.visible: hovered && !popup.visible
                        ToolTip.text: "Grid of this page on the phone"
                        ToolTip.delay: 600
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                text: "Click a tile to edit it · Drag from below to a slot"
                color: CV.alpha("white", 0.45)
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 1
                color: CV.alpha("white", 0.08)
            }

            // The mock-up, scaled to fit, and the catalog share what is left equally.
            Item {
                id: mockupRegion
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 100
                Layout.minimumHeight: 100

                PhoneMockup {
                    id: mockup
                    readonly property real fit: Math.max(0.1, Math.min((mockupRegion.width - 48) / 600,
                                                                       (mockupRegion.height - 8) / 300))
                    anchors.centerIn: parent
                    width: 600 * fit
                    height: 300 * fit
                    store: area.store
                    designer: designer
                    slots: slots
                    pageCount: decks.count
                    pageIndex: {
                        for (let i = 0; i < decks.count; ++i) {
                            if (decks.data(decks.index(i, 0), DeckListModel.DeckIdRole) === slots.shownDeckId)
                                return i
                        }
                        return -1
                    }
                    theme: slots.deckTheme !== "" ? slots.deckTheme : "default"
                    selectedTileId: area.selectedTileId
                    dragLayer: dragLayer
                    onSelectTile: tileId => area.selectedTileId = tileId
                }
            }

            // Whether a phone is connected, and which.
            Row {
                objectName: "connectionLine"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                spacing: 8

                readonly property bool connected: area.store.connectionState === "connected"

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: parent.connected ? "#22C55E" : "#EF4444"
                }
                Label {
                    objectName: "connectionText"
                    width: Math.min(implicitWidth, column.width - 16)
                    text: parent.connected ? "Connected — " + (devices.count > 0 ? devices.firstName : "Phone")
                                           : "Not connected — open Corvanta on your phone"
                    textFormat: Text.PlainText
                    color: CV.alpha("white", 0.6)
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }

            ActionCatalogView {
                id: catalog
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 100
                Layout.minimumHeight: 120
                Layout.topMargin: 24  // 32 below the connection line, with the column's spacing
                store: area.store
                hasSelection: area.selectedTileId !== ""
                dragLayer: dragLayer
            }
        }

        // The inspector, while a tile is selected.
        Rectangle {
            objectName: "inspectorPanel"
            visible: area.selectedTileId !== ""
            Layout.preferredWidth: 320
            Layout.fillHeight: true
            color: "#121215"

            Rectangle {
                width: 1
                height: parent.height
                color: CV.alpha("white", 0.08)
            }
            MacTileInspector {
                id: inspector
                anchors.fill: parent
                anchors.leftMargin: 1
                store: area.store
                deckId: area.deckId
                tileId: area.selectedTileId
            }
        }
    }

    // The inspector's close button, once it has one, clears the selection.
    Connections {
        target: inspector
        ignoreUnknownSignals: true
        function onCloseRequested() { area.selectedTileId = "" }
    }

    // What is being dragged floats here, above the mock-up and the catalog.
    Item {
        id: dragLayer
        anchors.fill: parent
        z: 10
    }
}
