import QtQuick
import Corvanta

// The active page on a phone held in landscape (600 × 300, scaled to its size): eight slots in
// four columns and two rows, the connection light and, with several pages, one dot per page.
// Every slot takes drops; a tile can be dragged to another slot or clicked to select it.
Item {
    id: mockup
    objectName: "phoneMockup"

    required property AppStore store
    required property DeckDesigner designer
    required property TileListModel slots
    property int pageCount: 0
    property int pageIndex: -1
    property string theme: "default"
    property string selectedTileId: ""
    // Where dragged tiles float.
    property Item dragLayer: mockup

    signal selectTile(string tileId)

    readonly property real fit: width / 600
    readonly property bool connected: store.connectionState === "connected"
    // Inside the 12 px bezel: 576 × 276.
    readonly property real slotWidth: (576 - 96 - 48) / 4
    readonly property real slotHeight: (276 - 60 - 16) / 2

    // The tile with this payload was dropped on the slot; nothing happens without a page.
    function dropOn(slot, payload) {
        if (slots.shownDeckId === "" || !payload)
            return
        designer.drop(slots.shownDeckId, slot, payload)
    }

    Item {
        id: body
        width: 600
        height: 300
        scale: mockup.fit
        transformOrigin: Item.TopLeft

        BoxShadow {
            anchors.fill: parent
            radius: 50
            color: CV.alpha("black", 0.55)
            offsetY: 14
            blur: 30
        }
        Rectangle {
            anchors.fill: parent
            radius: 50
            color: "black"
            border.color: CV.alpha("white", 0.1)
            border.width: 1
        }
        // The screen inside the bezel.
        Rectangle {
            id: screen
            x: 12
            y: 12
            width: 576
            height: 276
            radius: 38
            color: "#0E0E11"
        }
        // Camera bar and side button.
        Rectangle {
            x: 22
            y: (body.height - height) / 2
            width: 24
            height: 100
            radius: 12
            color: "black"
            border.color: CV.alpha("white", 0.05)
        }
        Rectangle {
            x: body.width - 2
            y: 70
            width: 4
            height: 100
            radius: 2
            color: "#2A2A2E"
        }

        Dot {
            objectName: "connectionLight"
            x: 56
            y: body.height - 24 - height
            color: mockup.connected ? "#22C55E" : "#EF4444"
        }

        Row {
            objectName: "pageDots"
            anchors.horizontalCenter: parent.horizontalCenter
            y: body.height - 12 - height
            spacing: 6
            visible: mockup.pageCount >= 2 && mockup.pageIndex >= 0

            Repeater {
                model: mockup.pageCount >= 2 ? mockup.pageCount : 0
                Rectangle {
                    required property int index
                    width: index === mockup.pageIndex ? 24 : 8
                    height: 8
                    radius: 4
                    color: index === mockup.pageIndex ? "white" : CV.alpha("white", 0.3)
                }
            }
        }

        Repeater {
            model: mockup.slots

            Item {
                id: slot

                required property int index
                required property bool hasTile
                required property string tileId
                required property var tile

                readonly property bool dropHovered: drop.containsDrag

                objectName: "slot" + index
                x: 12 + 48 + (index % 4) * (mockup.slotWidth + 16)
                y: 12 + 24 + Math.floor(index / 4) * (mockup.slotHeight + 16)
                width: mockup.slotWidth
                height: mockup.slotHeight

                DropArea {
                    id: drop
                    anchors.fill: parent
                    onDropped: event => {
                        mockup.dropOn(slot.index, event.source ? event.source.payload : null)
                        event.accept()
                    }
                }

                Rectangle {
                    objectName: "emptySlot"
                    anchors.fill: parent
                    visible: !slot.hasTile
                    radius: 24
                    color: slot.dropHovered ? CV.alpha("white", 0.1) : "#1C1C1E"
                    border.color: slot.dropHovered ? "#18D2C2" : CV.alpha("white", 0.05)
                    border.width: slot.dropHovered ? 2 : 1
                    Behavior on color { ColorAnimation { duration: 150 } }

                    Glyph {
                        anchors.centerIn: parent
                        name: "add"
                        size: slot.dropHovered ? 28 : 20
                        color: slot.dropHovered ? CV.theme.accent : CV.theme.secondaryText
                        Behavior on size { NumberAnimation { duration: 150 } }
                    }
                }

                Loader {
                    anchors.fill: parent
                    active: slot.hasTile
                    sourceComponent: MockupTileView {
                        objectName: "mockupTile_" + slot.tileId
                        tile: slot.tile
                        theme: mockup.theme
                        store: mockup.store
                        isDropTarget: slot.dropHovered
                        isSelected: slot.tileId === mockup.selectedTileId
                        backdrop: screen.color
                        opacity: dragger.dragging ? 0.2 : 1
                        onDeleteRequested: mockup.designer.deleteTile(mockup.slots.shownDeckId, slot.tileId)

                        DragSource {
                            id: dragger
                            anchors.fill: parent
                            dragLayer: mockup.dragLayer
                            proxy: tileProxy
                            onTapped: mockup.selectTile(slot.tileId)
                        }

                        // The copy that follows the pointer, at the slot's size as shown.
                        Item {
                            id: tileProxy
                            parent: mockup.dragLayer
                            visible: dragger.dragging
                            width: mockup.slotWidth * mockup.fit
                            height: mockup.slotHeight * mockup.fit
                            readonly property var payload: ({ kind: "tile", tileId: slot.tileId })
                            Drag.active: dragger.dragging
                            Drag.source: tileProxy
                            Drag.hotSpot: Qt.point(width / 2, height / 2)

                            MockupTileView {
                                width: mockup.slotWidth
                                height: mockup.slotHeight
                                scale: mockup.fit
                                transformOrigin: Item.TopLeft
                                opacity: 0.7
                                tile: slot.tile
                                theme: mockup.theme
                                store: mockup.store
                                showsBadge: false
                                backdrop: screen.color
                            }
                        }
                    }
                }
            }
        }
    }
}
