import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

// The workbench's dialog: themed, with its own title bar, dragged by that bar
// and resized by a corner grip, never beyond its parent and never below the
// size it first showed at.
Dialog {
    id: dialog

    property real minimumDialogWidth: 0
    property real minimumDialogHeight: 0
    property bool resizable: true
    readonly property AutoTheme theme: AutoTheme {}
    readonly property real titleBarHeight: title !== "" ? 54 : 0

    parent: Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape
    font.family: theme.fontFamily

    palette.window: theme.panel
    palette.base: theme.panelDeep
    palette.button: theme.panelRaised
    palette.highlight: theme.actionBlue
    palette.highlightedText: "#ffffff"
    palette.text: theme.primaryText
    palette.windowText: theme.primaryText
    palette.buttonText: theme.primaryText

    // Modal dialogs block input without darkening the canvas behind them.
    Overlay.modal: Item {}
    Overlay.modeless: Item {}

    function rememberMinimumSize() {
        if (minimumDialogWidth <= 0)
            minimumDialogWidth = width
        if (minimumDialogHeight <= 0)
            minimumDialogHeight = height
    }

    function clampedMove(newX, newY) {
        var area = dialog.parent
        anchors.centerIn = undefined
        x = Math.max(0, Math.min(newX, area.width - width))
        y = Math.max(0, Math.min(newY, area.height - height))
    }

    function clampedResize(newWidth, newHeight) {
        var area = dialog.parent
        var roomWidth = Math.max(1, area.width - x)
        var roomHeight = Math.max(1, area.height - y)
        width = Math.min(roomWidth, Math.max(Math.min(minimumDialogWidth, roomWidth), newWidth))
        height = Math.min(roomHeight, Math.max(Math.min(minimumDialogHeight, roomHeight), newHeight))
    }

    background: Rectangle {
        radius: dialog.theme.panelRadius
        color: dialog.theme.panel
        border.width: 1
        border.color: dialog.theme.panelBorder
    }

    header: Item {
        implicitHeight: dialog.titleBarHeight
        visible: dialog.title !== ""

        MouseArea {
            property point pressPoint

            anchors.fill: parent
            onPressed: {
                dialog.rememberMinimumSize()
                pressPoint = mapToItem(dialog.parent, mouse.x, mouse.y)
                pressPoint = Qt.point(pressPoint.x - dialog.x, pressPoint.y - dialog.y)
            }
            onPositionChanged: {
                var point = mapToItem(dialog.parent, mouse.x, mouse.y)
                dialog.clampedMove(point.x - pressPoint.x, point.y - pressPoint.y)
            }
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: dialog.leftPadding
            anchors.right: closeButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.title
            font.family: dialog.theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: dialog.theme.primaryText
            elide: Text.ElideRight
        }

        Rectangle {
            id: closeButton

            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: dialog.theme.smallRadius
            color: closeArea.containsMouse ? dialog.theme.hoverBlue : "transparent"

            Text {
                anchors.centerIn: parent
                text: "×"
                font.pixelSize: 22
                color: dialog.theme.secondaryText
            }

            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: dialog.close()
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: dialog.theme.divider
        }
    }

    Text {
        parent: dialog.background
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 16
        height: 16
        visible: dialog.visible && dialog.resizable
        text: "◢"
        font.pixelSize: 11
        color: dialog.theme.mutedText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter

        MouseArea {
            property point pressPoint
            property size pressSize

            anchors.fill: parent
            cursorShape: Qt.SizeFDiagCursor
            onPressed: {
                dialog.rememberMinimumSize()
                pressPoint = mapToItem(dialog.parent, mouse.x, mouse.y)
                pressSize = Qt.size(dialog.width, dialog.height)
            }
            onPositionChanged: {
                var point = mapToItem(dialog.parent, mouse.x, mouse.y)
                dialog.clampedResize(pressSize.width + point.x - pressPoint.x,
                                     pressSize.height + point.y - pressPoint.y)
            }
        }
    }
}
