import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// What can go on a tile, in three tabs ("Apps", "Controls", "OBS"), searchable by name; the Apps
// tab also filters and sorts. Items are dragged onto a slot of the mock-up, never added by a
// click. While a tile is selected the catalog is compact: tabs only.
Item {
    id: catalog
    objectName: "actionCatalog"

    property AppStore store: null
    property bool hasSelection: false
    // Where dragged items float.
    property Item dragLayer: catalog

    readonly property alias model: catalogModel

    // A click on an item, or Return on the current one: put it on the first free slot.
    signal placeRequested(var entry)
    readonly property alias searchField: search

    function showTab(tab) {
        search.text = ""
        catalogModel.tab = tab
    }

    CatalogModel {
        id: catalogModel
        objectName: "catalogModel"
        query: search.text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            // The tabs on a faint strip.
            Rectangle {
                implicitWidth: tabs.implicitWidth + 8
                implicitHeight: 34
                radius: 10
                color: CV.alpha("white", 0.05)

                Row {
                    id: tabs
                    anchors.centerIn: parent
                    spacing: 2

                    Repeater {
                        model: ["Apps", "Controls", "OBS"]

                        AbstractButton {
                            id: tabButton
                            required property int index
                            required property string modelData
                            objectName: "tab" + modelData
                            text: modelData
                            implicitWidth: tabText.implicitWidth + 24
                            implicitHeight: 26
                            activeFocusOnTab: true
                            onClicked: catalog.showTab(index)

                            background: Rectangle {
                                radius: 8
                                color: catalogModel.tab === tabButton.index ? "#4F8CFF"
                                       : tabButton.hovered ? CV.alpha("white", 0.06) : "transparent"
                                border.color: tabButton.visualFocus ? "white" : "transparent"
                            }
                            contentItem: Text {
                                id: tabText
                                text: tabButton.text
                                color: catalogModel.tab === tabButton.index
                                       ? CV.readableTextOn(tabButton.background.color, "white") : CV.alpha("white", 0.6)
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                }
            }

            ToolButton {
                id: sortButton
                objectName: "sortButton"
                visible: catalogModel.tab === 0 && !catalog.hasSelection
                implicitWidth: 34
                implicitHeight: 34
                icon.width: 0
                contentItem: Glyph {
                    name: "sort"
                    size: 20
                    color: CV.alpha("white", 0.75)
                }
                ToolTip.visible: hovered
                ToolTip.text: "Sort & Filter"
                ToolTip.delay: 400
                Accessible.name: "Sort & Filter"
                onClicked: sortMenu.popup(sortButton, 0, sortButton.height)
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }

            // The search field with the number of items shown, or a clear button while searching.
            TextField {
                id: search
                objectName: "catalogSearch"
                visible: !catalog.hasSelection
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                placeholderText: "Search..."
                placeholderTextColor: CV.theme.secondaryText
                color: "white"
                font.pixelSize: 13
                leftPadding: 32
                rightPadding: 36
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                background: Rectangle {
                    radius: 10
                    color: CV.alpha("white", 0.05)
                    border.color: search.activeFocus ? "#18D2C2" : CV.alpha("white", 0.08)
                }

                Glyph {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: CV.theme.secondaryText
                }
                Label {
                    objectName: "catalogCount"
                    visible: search.text.trim() === ""
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: catalogModel.count
                    color: CV.theme.secondaryText
                    font.pixelSize: 12
                }
                ToolButton {
                    objectName: "catalogClear"
                    visible: search.text.trim() !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 32
                    implicitHeight: 32
                    contentItem: Glyph {
                        name: "close"
                        size: 16
                        color: CV.alpha("white", 0.6)
                    }
                    ToolTip.visible: hovered
                    ToolTip.text: "Clear search"
                    Accessible.name: "Clear search"
                    onClicked: search.text = ""
                }
            }

            Item {
                visible: catalog.hasSelection
                Layout.fillWidth: true
            }
        }

        // How to let OBS Studio take commands.
        Rectangle {
            objectName: "obsSetupCard"
            visible: catalogModel.tab === 2
            Layout.fillWidth: true
            implicitHeight: obsColumn.implicitHeight + 24
            radius: 14
            color: CV.alpha("white", 0.04)
            border.color: CV.alpha("white", 0.08)

            ColumnLayout {
                id: obsColumn
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 6

                RowLayout {
                    spacing: 8
                    Glyph { name: "router"; size: 18; color: "#FF6B5A" }
                    Label {
                        text: "Connect OBS Studio"
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
                Repeater {
                    model: ["Go to Tools > WebSocket Server Settings",
                            "Check \"Enable WebSockets server\"",
                            "Set Server Port to 4455 & uncheck \"Enable Authentication\""]
                    RowLayout {
                        required property int index
                        required property string modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            implicitWidth: 18
                            implicitHeight: 18
                            radius: 9
                            color: CV.alpha("white", 0.1)
                            Label {
                                anchors.centerIn: parent
                                text: parent.parent.index + 1
                                color: "white"
                                font.pixelSize: 10
                                font.weight: Font.Bold
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: modelData
                            textFormat: Text.PlainText
                            color: CV.alpha("white", 0.7)
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }

        GridView {
            id: grid
            objectName: "catalogGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: catalogModel
            boundsBehavior: Flickable.StopAtBounds
            // Cells at most 80 px wide, as many as fit, 12 px apart; width 0.7 of the height.
            readonly property int perRow: Math.max(1, Math.ceil((width + 12) / (80 + 12)))
            readonly property real itemWidth: Math.min(80, (width - 12 * (perRow - 1)) / perRow)
            cellWidth: itemWidth + 12
            cellHeight: itemWidth / 0.7 + 12
            footer: Item { width: 1; height: 32 }
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // The arrows walk the items; Return or Enter places the current one.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            Keys.onReturnPressed: if (currentItem) catalog.placeRequested(currentItem.entry)
            Keys.onEnterPressed: if (currentItem) catalog.placeRequested(currentItem.entry)

            // An empty result says so rather than leaving a blank area.
            Label {
                objectName: "catalogEmpty"
                visible: catalogModel.count === 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: catalogModel.tab !== 0 ? "No actions match"
                      : search.text.trim() === "" && catalogModel.filter === "all" ? "No applications found"
                      : "No applications match"
                color: CV.theme.secondaryText
                font.pixelSize: 13
            }

            delegate: Item {
                id: cell

                required property string label
                required property string icon
                required property string color
                required property string appPath
                required property var entry
                required property int index

                objectName: label
                width: grid.itemWidth
                height: grid.itemWidth / 0.7

                CatalogItem {
                    objectName: "ci_" + cell.label
                    anchors.fill: parent
                    label: cell.label
                    icon: cell.icon
                    appPath: cell.appPath
                    store: catalog.store
                    opacity: dragger.dragging ? 0.5 : 1
                }
                FocusRing {
                    shown: grid.activeFocus && cell.GridView.isCurrentItem
                    controlRadius: 16
                }
                DragSource {
                    id: dragger
                    anchors.fill: parent
                    dragLayer: catalog.dragLayer
                    proxy: proxy
                    onTapped: {
                        grid.currentIndex = cell.index
                        catalog.placeRequested(cell.entry)
                    }
                    cursorShape: dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                }
                ToolTip.visible: hover.hovered && !dragger.dragging
                ToolTip.text: cell.label
                ToolTip.delay: 700
                HoverHandler { id: hover }

                // What the pointer carries: the action's glyph on a rounded tile.
                Rectangle {
                    id: proxy
                    parent: catalog.dragLayer
                    visible: dragger.dragging
                    width: 64
                    height: 64
                    radius: 16
                    color: CV.tile(cell.color).fill
                    readonly property var payload: ({ kind: "catalog", entry: cell.entry })
                    Drag.active: dragger.dragging
                    Drag.source: proxy
                    Drag.hotSpot: Qt.point(32, 32)

                    Glyph {
                        anchors.centerIn: parent
                        name: CV.iconFor(cell.icon)
                        size: 32
                        color: "white"
                    }
                }
            }
        }
    }

    Menu {
        id: sortMenu
        objectName: "sortMenu"

        component Caption: MenuItem {
            enabled: false
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
        component Choice: MenuItem {
            required property string value
            checkable: true
            checked: value === catalogModel.filter || value === catalogModel.sort
            onTriggered: {
                if (value === "all" || value === "installed" || value === "system")
                    catalogModel.filter = value
                else
                    catalogModel.sort = value
            }
        }

        Caption { text: "FILTER APPS" }
        Choice { text: "All Apps"; value: "all" }
        Choice { text: "Installed Apps"; value: "installed" }
        Choice { text: "System Apps"; value: "system" }
        MenuSeparator {}
        Caption { text: "SORT BY" }
        Choice { text: "Alphabetical"; value: "alpha" }
        Choice { text: "Newest First"; value: "newest" }
        Choice { text: "Oldest First"; value: "oldest" }
    }
}
