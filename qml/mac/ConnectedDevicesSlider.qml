import QtQuick
import Corvanta

// The paired phones in the sidebar's phone card: one page per phone (name, connection status,
// model and system), swiped sideways, with a dot per page under them when there are several.
// With no paired phone it shows a placeholder entry.
Item {
    id: slider
    objectName: "connectedDevicesSlider"

    required property AppStore store
    property int page: 0
    // The phone on the page shown, for its menu; empty without one.
    readonly property string currentDeviceId: pager.currentItem ? pager.currentItem.deviceId : ""
    readonly property string currentDeviceName: pager.currentItem ? pager.currentItem.name : ""

    // One connection state for the computer: every page shows the same status.
    readonly property bool connected: store.connectionState === "connected"
    readonly property color statusColor: CV.connVisual(store.connectionState).color

    implicitWidth: 200
    implicitHeight: pager.height + (dots.visible ? dots.anchors.topMargin + dots.height : 0)

    DeviceListModel {
        id: devices
        store: slider.store
    }

    component Entry: Column {
        id: entry

        property string title
        property string subtitle

        spacing: 3

        Text {
            width: parent.width
            text: entry.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            // The dot's halo stays inside the page, off its neighbour's edge.
            leftPadding: 3
            spacing: 6

            Dot {
                anchors.verticalCenter: parent.verticalCenter
                color: slider.statusColor
            }
            Text {
                objectName: "statusLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: slider.connected ? "Connected" : "Not connected"
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 12
            }
        }
        Text {
            objectName: "detailLine"
            width: parent.width
            text: entry.subtitle
            textFormat: Text.PlainText
            color: CV.theme.secondaryText
            font.pixelSize: 11
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Entry {
        objectName: "placeholderEntry"
        visible: devices.count === 0
        width: parent.width
        height: 56
        title: "Phone"
        subtitle: "Phone · OS"
    }

    ListView {
        id: pager
        objectName: "devicePager"
        visible: devices.count > 0
        width: parent.width
        height: 56
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        // A single page has nothing to swipe to; the card around it then takes every press.
        interactive: devices.count > 1
        clip: true
        // Pages laid out while the view still had no width leave it unable to be dragged, so the
        // phones come once it has one.
        model: width > 0 ? devices : null
        delegate: Entry {
            required property string deviceId
            required property string name
            required property string detail
            width: pager.width
            height: pager.height
            title: name
            subtitle: detail
        }
        onCurrentIndexChanged: slider.page = Math.max(0, currentIndex)
    }

    Row {
        id: dots
        objectName: "pageDots"
        visible: devices.count >= 2
        anchors.top: pager.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5

        Repeater {
            model: dots.visible ? devices.count : 0
            Rectangle {
                required property int index
                width: 5
                height: 5
                radius: 2.5
                color: index === slider.page ? "white" : Qt.rgba(1, 1, 1, 0.25)
            }
        }
    }
}
