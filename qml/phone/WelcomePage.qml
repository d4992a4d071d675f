import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvanta

// The phone's first page: the logo, what the product does, the three setup steps, the pair button
// and, once a computer has been paired, the wake button. Drawn straight over the shell's background;
// everything arrives with a short entrance animation.
Flickable {
    id: page
    objectName: "welcomePage"

    property bool canWake: false
    // The computer the phone is still paired with; it is offered first. Empty when none.
    property string reconnectName
    // 0 → 1 once, over the entrance.
    property real entrance: 0

    signal pairRequested()
    signal reconnectRequested()
    signal wakeRequested()

    readonly property string webHost: "corvanta.app"

    function _span(from, to) {
        return Math.max(0, Math.min(1, (entrance - from) / (to - from)))
    }
    function _easeOutCubic(t) {
        return 1 - Math.pow(1 - t, 3)
    }
    function _easeOut(t) {
        return 1 - Math.pow(1 - t, 2)
    }
    readonly property real _fade: _easeOut(entrance)
    readonly property real _headSlide: 1 - _easeOutCubic(_span(0, 0.6))

    contentWidth: width
    contentHeight: Math.max(height, content.implicitHeight + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    NumberAnimation on entrance {
        from: 0
        to: 1
        duration: 1200
    }

    ColumnLayout {
        id: content
        x: 24
        y: 16
        width: page.width - 48
        height: page.contentHeight - 32
        spacing: 0

        Item { Layout.fillHeight: true }

        Item {
            id: logo
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 112
            implicitHeight: 112
            opacity: page._fade
            transform: Translate { y: -0.5 * logo.height * page._headSlide }

            BoxShadow {
                anchors.fill: parent
                radius: 20
                offsetY: 10
                blur: 20
                color: CV.alpha("black", 0.5)
            }
            RoundedPicture {
                anchors.fill: parent
                radius: 20
                source: "qrc:/Corvanta/assets/logo.png"
            }
        }

        Text {
            id: subtitle
            Layout.topMargin: 12
            Layout.fillWidth: true
            text: "Turn your old phone into a wireless PC/Mac\ncontroller."
            horizontalAlignment: Text.AlignHCenter
            // Two lines as written: on a narrow screen the text shrinks a little instead of
            // breaking the first line after "PC/".
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            color: CV.alpha("white", 0.6)
            font.pixelSize: 16
            lineHeight: 1.4
            opacity: page._fade
            transform: Translate { y: -0.5 * subtitle.height * page._headSlide }
        }

        T.AbstractButton {
            id: webLink
            objectName: "webLink"
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: content.width
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            opacity: page._fade
            transform: Translate { y: -0.5 * webLink.height * page._headSlide }
            contentItem: Text {
                text: "Get the desktop app at " + page.webHost
                color: "#00CDD2"
                font.pixelSize: 14
                font.underline: true
                elide: Text.ElideRight
            }
            onClicked: Qt.openUrlExternally("https://" + page.webHost)
        }

        Repeater {
            model: [
                { glyph: "computer_rounded", color: "#00CDD2", text: "Open Corvanta on your PC/Mac", from: -0.3, start: 0.2, end: 0.8 },
                { glyph: "wifi_rounded", color: "#4CAF50", text: "Both devices on the same Wi-Fi", from: -0.3, start: 0.4, end: 1.0 },
                { glyph: "touch_app_rounded", color: "#9C27B0", text: "Tap Pair with PC/Mac below", from: 0.3, start: 0.4, end: 1.0 }
            ]
            delegate: Rectangle {
                id: card
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.topMargin: index === 0 ? 16 : 0
                Layout.bottomMargin: 12
                implicitHeight: cardRow.implicitHeight + 36
                radius: 16
                color: "#1C1C1E"
                opacity: page._fade
                transform: Translate {
                    x: card.modelData.from * card.width
                       * (1 - page._easeOutCubic(page._span(card.modelData.start, card.modelData.end)))
                }

                RowLayout {
                    id: cardRow
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    anchors.topMargin: 18
                    anchors.bottomMargin: 18
                    spacing: 16

                    Rectangle {
                        implicitWidth: 36
                        implicitHeight: 36
                        radius: 18
                        color: CV.alpha(card.modelData.color, 0.15)
                        Glyph {
                            anchors.centerIn: parent
                            name: card.modelData.glyph
                            size: 20
                            color: CV.readableOn(card.color, card.modelData.color)
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        // "PC/Mac" and "Wi-Fi" stay whole when the line breaks.
                        text: card.modelData.text.replace("/", "\u2060/\u2060").replace("-", "\u2060-\u2060")
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.Medium
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        T.Button {
            id: reconnectButton
            objectName: "reconnectButton"
            visible: page.reconnectName !== ""
            Layout.fillWidth: true
            implicitHeight: 56
            opacity: page._fade
            contentItem: Text {
                text: "Reconnect to " + page.reconnectName
                textFormat: Text.PlainText
                color: CV.readableTextOn(reconnectButton.background.color, "white")
                font.pixelSize: 18
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                radius: 16
                color: reconnectButton.down ? Qt.darker("#00CDD2", 1.15) : "#00CDD2"
            }
            onClicked: page.reconnectRequested()
        }

        // With a paired computer offered above, pairing is the second choice and looks it.
        T.Button {
            id: pairButton
            objectName: "pairButton"
            readonly property bool secondary: page.reconnectName !== ""
            Layout.topMargin: secondary ? 12 : 0
            Layout.fillWidth: true
            implicitHeight: 56
            opacity: page._fade
            contentItem: Text {
                text: pairButton.secondary ? "Pair with another" : "Pair with PC/Mac"
                color: pairButton.secondary ? "#00CDD2" : CV.readableTextOn(pairButton.background.color, "white")
                font.pixelSize: 18
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: pairButton.secondary ? (pairButton.down ? CV.alpha("#00CDD2", 0.12) : "transparent")
                                            : (pairButton.down ? Qt.darker("#00CDD2", 1.15) : "#00CDD2")
                border.color: pairButton.secondary ? CV.alpha("#00CDD2", 0.5) : "transparent"
                border.width: pairButton.secondary ? 1 : 0
            }
            onClicked: page.pairRequested()
        }

        T.Button {
            id: wakeButton
            objectName: "wakeButton"
            visible: page.canWake
            Layout.topMargin: 12
            Layout.fillWidth: true
            implicitHeight: 56
            opacity: page._fade
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "bolt_rounded"
                        size: 22
                        color: "#FFC107"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Wake PC/Mac"
                        color: "#FFC107"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                }
            }
            background: Rectangle {
                radius: 16
                color: wakeButton.down ? CV.alpha("#FFC107", 0.12) : "transparent"
                border.color: CV.alpha("#FFC107", 0.5)
                border.width: 1
            }
            onClicked: page.wakeRequested()
        }

        Item { implicitHeight: 16 }
    }
}
