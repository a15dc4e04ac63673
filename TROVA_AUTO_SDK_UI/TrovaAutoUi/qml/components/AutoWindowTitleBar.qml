import QtQuick 2.15
import "../theme"

// The title bar of a page in the frameless shell window: pressing it moves
// the window, a double click maximises or restores it, and it shows the
// product, the update indicator and the window buttons. A page's own items
// follow the product name.
Rectangle {
    id: bar

    property string productName
    property QtObject hostWindow
    property QtObject updateController
    default property alias titleContent: titleRow.data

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
            width: 26
            height: 26
            source: "../assets/icons/trova_auto.png"
            sourceSize: Qt.size(52, 52)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: bar.productName
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: AutoTheme.primaryText
        }
    }

    AutoUpdatePill {
        id: updatePill

        anchors.right: windowButtons.left
        anchors.rightMargin: shown ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        updateController: bar.updateController
        onActivated: bar.updateIndicatorActivated()
    }

    AutoWindowControls {
        id: windowButtons

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        hostWindow: bar.hostWindow
    }
}
