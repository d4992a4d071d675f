import QtQuick
import QtQuick.Controls
import Corvanta

// The context menu of a paired phone: forgetting it ends its connections, and it must pair with a
// new code to come back.
Menu {
    id: menu
    objectName: "deviceMenu"

    property string deviceId
    property string deviceName

    signal forgetRequested(string deviceId)

    function openFor(item, deviceId, name, x, y) {
        menu.deviceId = deviceId
        menu.deviceName = name
        popup(item, x, y)
    }

    MenuItem {
        id: forgetItem
        objectName: "menuForget"
        text: "Forget this phone"
        contentItem: Label {
            leftPadding: forgetItem.leftPadding
            text: forgetItem.text
            color: "#EF4444"
            verticalAlignment: Text.AlignVCenter
        }
        onTriggered: menu.forgetRequested(menu.deviceId)
    }
}
