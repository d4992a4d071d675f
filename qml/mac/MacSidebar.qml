import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvanta

// The designer's left column: the paired-phone card, the pages with their miniatures and "New
// Page", the screen-share panel and the information entries with their dialogs.
Rectangle {
    id: sidebar
    objectName: "macSidebar"

    required property AppStore store

    // The regions the guided tour points at.
    readonly property alias devicesCard: devicesCard
    readonly property alias pagesHeading: pagesHeading
    readonly property alias screenSharePanel: screenSharePanel
    readonly property alias pageList: pageList
    readonly property alias pageMenu: pageMenu
    readonly property alias deviceMenu: deviceMenu
    readonly property alias renameDialog: renameDialog
    readonly property alias targetAppDialog: targetAppDialog
    readonly property alias pairingDialog: pairingDialog
    readonly property alias changelogDialog: changelogDialog
    readonly property alias aboutDialog: aboutDialog
    readonly property alias helpDialog: helpDialog
    readonly property alias forgetDialog: forgetDialog

    radius: 20
    color: "#16161A"
    border.color: CV.alpha("white", 0.06)
    border.width: 1

    DeckDesigner {
        id: designer
        store: sidebar.store
    }
    DeckListModel {
        id: decks
        store: sidebar.store
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        // Paired phones; a click opens the pairing dialog.
        Rectangle {
            id: devicesCard
            objectName: "devicesCard"
            Layout.fillWidth: true
            implicitHeight: Math.max(56, cardRow.implicitHeight + 20)
            radius: 14
            color: cardMouse.containsMouse ? CV.alpha("white", 0.08) : CV.alpha("white", 0.05)
            border.color: CV.alpha("white", 0.08)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Pair a phone"
            Keys.onReturnPressed: pairingDialog.open()
            Keys.onSpacePressed: pairingDialog.open()
            // The menu key offers to forget the phone shown, as a secondary click does.
            Keys.onMenuPressed: {
                if (deviceSlider.currentDeviceId !== "")
                    deviceMenu.openFor(devicesCard, deviceSlider.currentDeviceId, deviceSlider.currentDeviceName,
                                       24, devicesCard.height / 2)
            }

            FocusRing {
                shown: devicesCard.activeFocus
                controlRadius: devicesCard.radius
            }

            RowLayout {
                id: cardRow
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                Glyph {
                    name: "smartphone"
                    size: 22
                    color: "#18D2C2"
                }
                ConnectedDevicesSlider {
                    id: deviceSlider
                    Layout.fillWidth: true
                    store: sidebar.store
                }
            }
            MouseArea {
                id: cardMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                // A secondary click offers to forget the phone on the page shown.
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton) {
                        if (deviceSlider.currentDeviceId !== "")
                            deviceMenu.openFor(cardMouse, deviceSlider.currentDeviceId,
                                               deviceSlider.currentDeviceName, mouse.x, mouse.y)
                    } else {
                        pairingDialog.open()
                    }
                }
            }
        }

        Label {
            id: pagesHeading
            objectName: "pagesHeading"
            Layout.topMargin: 8
            Layout.leftMargin: 4
            text: "Pages"
            color: CV.alpha("white", 0.55)
            font.pixelSize: 12
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }

        // As tall as its pages until the column runs out of room, then it scrolls; "New Page"
        // stays under it, always in sight.
        ListView {
            id: pageList
            objectName: "pageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.maximumHeight: contentHeight
            Layout.minimumHeight: Math.min(contentHeight, 56)
            clip: true
            spacing: 4
            model: decks
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            function showActive() {
                if (decks.activeIndex >= 0)
                    positionViewAtIndex(decks.activeIndex, ListView.Contain)
            }
            // Up and Down walk every page, scrolling as they go.
            function focusPage(index) {
                if (index < 0 || index >= count)
                    return
                positionViewAtIndex(index, ListView.Contain)
                const entry = itemAtIndex(index)
                if (entry)
                    entry.forceActiveFocus(Qt.TabFocusReason)
            }
            Connections {
                target: decks
                function onActiveIndexChanged() { Qt.callLater(pageList.showActive) }
            }
            onHeightChanged: Qt.callLater(showActive)
            Component.onCompleted: Qt.callLater(showActive)

            delegate: PageEntry {
                width: ListView.view.width
                store: sidebar.store
                // Tab stops only at pages in sight; the others are one Up or Down away.
                activeFocusOnTab: y + height / 2 >= pageList.contentY && y + height / 2 <= pageList.contentY + pageList.height
                onActiveFocusChanged: if (activeFocus) pageList.positionViewAtIndex(index, ListView.Contain)
                Keys.onUpPressed: pageList.focusPage(index - 1)
                Keys.onDownPressed: pageList.focusPage(index + 1)
                onSelected: designer.selectPage(deckId)
                onMenuRequested: (x, y) => pageMenu.openFor(this, deckId, name, targetApp, x, y)
            }
        }

        NewPageButton {
            id: newPage
            Layout.fillWidth: true
            Layout.topMargin: 4
            onClicked: designer.newPage()
        }
        Item {
            Layout.fillHeight: true
        }

        Divider {}
        ScreenSharePanel {
            id: screenSharePanel
            objectName: "screenSharePanel"
            Layout.fillWidth: true
            store: sidebar.store
        }
        Divider {}

        SidebarEntry {
            objectName: "changelogEntry"
            glyph: CV.iconFor("rocket")
            text: "Release Notes (Changelog)"
            trailingGlyph: "chevron_right"
            onClicked: changelogDialog.open()
        }
        SidebarEntry {
            objectName: "aboutEntry"
            glyph: "info_outline"
            text: "About Corvanta"
            trailingText: "v" + sidebar.store.appVersion
            onClicked: aboutDialog.open()
        }
        SidebarEntry {
            objectName: "helpEntry"
            glyph: "help_outline"
            text: "Help & Feedback"
            onClicked: helpDialog.open()
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: CV.alpha("white", 0.08)
    }

    DeviceMenu {
        id: deviceMenu
        onForgetRequested: deviceId => forgetDialog.ask(deviceId, deviceMenu.deviceName)
    }
    ForgetPhoneDialog {
        id: forgetDialog
        onForgetConfirmed: deviceId => sidebar.store.forgetDevice(deviceId)
    }

    PageMenu {
        id: pageMenu
        pageCount: decks.count
        onRenameRequested: (deckId, name) => renameDialog.openFor(deckId, name)
        onTargetAppRequested: (deckId, app) => targetAppDialog.openFor(deckId, app)
        onDeleteRequested: deckId => designer.deletePage(deckId)
    }

    PageTextDialog {
        id: renameDialog
        objectName: "renameDialog"
        title: "Rename Page"
        hint: "Page Name"
        onSaved: (deckId, text) => designer.renamePage(deckId, text)
    }
    PageTextDialog {
        id: targetAppDialog
        objectName: "targetAppDialog"
        title: "Auto-switch Target"
        hint: "e.g. Spotify, Code, Safari"
        note: "Leave empty to disable"
        onSaved: (deckId, text) => designer.setTargetApp(deckId, text)
    }

    PairingDialog {
        id: pairingDialog
        store: sidebar.store
    }
    ChangelogDialog {
        id: changelogDialog
        store: sidebar.store
    }
    AboutDialog {
        id: aboutDialog
        version: sidebar.store.appVersion
    }
    HelpDialog {
        id: helpDialog
    }
}
