import QtQuick 2.15
import "../theme"

// The title bar of a page in the frameless shell window: pressing it moves
// the window, a double click maximises or restores it, and it shows the
// product, the update indicator and the window buttons. A page's own items
// follow the product name; `centerContent` sits in the middle of the bar and
// `trailingContent` between the update indicator and the window buttons.
Rectangle {
    id: bar

    property string productName
    property string subtitle
    property int brandSize: 26
    property int productFontSize: 15
    property QtObject hostWindow
    property QtObject updateController
    default property alias titleContent: titleRow.data
    property alias centerContent: centerSlot.data
    property alias trailingContent: trailingRow.data

    signal updateIndicatorActivated()

    height: AutoTheme.titleBarHeight
    color: AutoTheme.titleBar

    MouseArea {
        anchors.left: parent.left
        anchors.right: updatePill.left
        height: parent.height
        onPressed: if (bar.hostWindow) bar.hostWindow.startSystemMove()
        onDoubleClicked: {
            if (!bar.hostWindow)
                return
            if (windowButtons.maximized)
                bar.hostWindow.showNormal()
            else
                bar.hostWindow.showMaximized()
        }
    }

    Row {
        id: titleRow

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: updatePill.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: bar.brandSize
            height: bar.brandSize
            source: "../assets/icons/trova_auto.png"
            sourceSize: Qt.size(2 * bar.brandSize, 2 * bar.brandSize)
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter

            Text {
                text: bar.productName
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: bar.productFontSize
                font.bold: true
                color: AutoTheme.primaryText
            }

            Text {
                visible: bar.subtitle !== ""
                text: bar.subtitle
                font.family: AutoTheme.fontFamily
                font.pixelSize: 10
                color: AutoTheme.mutedText
            }
        }
    }

    Item {
        id: centerSlot

        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }

    AutoUpdatePill {
        id: updatePill

        anchors.right: trailingRow.left
        anchors.rightMargin: shown ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        updateController: bar.updateController
        onActivated: bar.updateIndicatorActivated()
    }

    Row {
        id: trailingRow

        anchors.right: windowButtons.left
        anchors.rightMargin: children.length > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }

    AutoWindowControls {
        id: windowButtons

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        hostWindow: bar.hostWindow
    }
}
