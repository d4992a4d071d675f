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
    // The tile open in the inspector. It belongs to the page shown: another page, or the tile's
    // removal, closes the inspector rather than leave it empty.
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
    // Too narrow to give the inspector its own column beside a usable mock-up: it then floats over
    // the right of the working column, under the header, and the mock-up keeps its size.
    readonly property bool inspectorFloats: width < 864
    readonly property bool inspectorDocked: selectedTileId !== "" && !inspectorFloats

    Connections {
        target: slots
        function onShownDeckIdChanged() { area.selectedTileId = "" }
        function onTileIdsChanged() {
            if (area.selectedTileId !== "" && slots.tileIds.indexOf(area.selectedTileId) < 0)
                area.selectedTileId = ""
        }
    }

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
                readonly property bool narrow: area.width - (area.inspectorDocked ? 320 : 0) - 64 < 480
                Layout.fillWidth: true
                // Stated, so that the column neither squeezes nor stretches a wrapped header.
                readonly property real fixedHeight: !choices.visible || !narrow ? Math.max(titleLabel.implicitHeight, 32)
                                                                                : titleLabel.implicitHeight + 16 + 32
                // Handed to the column after its pass: a height that changes while the column lays
                // out (the window growing to its first size) is otherwise kept stale, leaving an
                // empty second row.
                property real laidHeight: fixedHeight
                onFixedHeightChanged: Qt.callLater(() => header.laidHeight = header.fixedHeight)
                Layout.minimumHeight: laidHeight
                Layout.preferredHeight: laidHeight
                Layout.maximumHeight: laidHeight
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
                    // A click on a tile also takes the keyboard back from the inspector's fields, so
                    // Delete and Escape act on the tile again.
                    onSelectTile: tileId => {
                        area.selectedTileId = tileId
                        area.forceActiveFocus()
                    }
                }
            }

            // Whether a phone is connected, and which; centred on the column as the mock-up is, by
            // anchoring rather than through the column, whose alignment went stale when the text
            // changed its width.
            Item {
                Layout.fillWidth: true
                implicitHeight: connectionLine.implicitHeight

                Row {
                    id: connectionLine
                    objectName: "connectionLine"
                    anchors.horizontalCenter: parent.horizontalCenter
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
                onPlaceRequested: entry => {
                    if (area.hasDeck)
                        designer.placeInFirstFreeSlot(area.deckId, entry)
                }
            }
        }

        // The inspector's column, while a tile is selected and there is room for it.
        Item {
            id: inspectorSlot
            visible: area.inspectorDocked
            Layout.preferredWidth: 320
            Layout.fillHeight: true
        }
    }

    // The inspector: in its column, or floating as a card over the working column.
    BoxShadow {
        visible: inspectorPanel.visible && inspectorPanel.floating
        x: inspectorPanel.x
        y: inspectorPanel.y
        width: inspectorPanel.width
        height: inspectorPanel.height
        z: inspectorPanel.z
        radius: inspectorPanel.radius
        color: Qt.rgba(0, 0, 0, 0.55)
        offsetY: 8
        blur: 24
    }
    Rectangle {
        id: inspectorPanel
        objectName: "inspectorPanel"
        readonly property bool floating: area.inspectorFloats
        visible: area.selectedTileId !== ""
        z: 5
        x: area.width - width - (floating ? 12 : 0)
        y: floating ? column.y + header.y + header.height + 12 : 0
        width: 320
        height: floating ? area.height - y - 12 : area.height
        radius: floating ? 16 : 0
        clip: floating
        color: "#121215"
        border.width: floating ? 1 : 0
        border.color: CV.alpha("white", 0.1)

        Rectangle {
            visible: !inspectorPanel.floating
            width: 1
            height: parent.height
            color: CV.alpha("white", 0.08)
        }
        MacTileInspector {
            id: inspector
            anchors.fill: parent
            anchors.margins: inspectorPanel.floating ? 1 : 0
            anchors.leftMargin: 1
            radius: inspectorPanel.radius
            store: area.store
            deckId: area.deckId
            tileId: area.selectedTileId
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
