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
            border.color: cardMouse.activeFocus ? "#18D2C2" : CV.alpha("white", 0.08)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Pair a phone"
            Keys.onReturnPressed: pairingDialog.open()
            Keys.onSpacePressed: pairingDialog.open()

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

        ListView {
            id: pageList
            objectName: "pageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: decks
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: PageEntry {
                width: ListView.view.width
                store: sidebar.store
                onSelected: designer.selectPage(deckId)
                onMenuRequested: (x, y) => pageMenu.openFor(this, deckId, name, targetApp, x, y)
            }

            footer: Item {
                width: ListView.view.width
                height: newPage.height + 8

                NewPageButton {
                    id: newPage
                    y: 8
                    width: parent.width
                    onClicked: designer.newPage()
                }
            }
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
        onForgetRequested: deviceId => sidebar.store.forgetDevice(deviceId)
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
    }
    HelpDialog {
        id: helpDialog
    }
}
