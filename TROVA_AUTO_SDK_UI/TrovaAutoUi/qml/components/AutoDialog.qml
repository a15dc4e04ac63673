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
    // Without the title bar's close button: a dialog the user must wait out
    // (give it a closePolicy without Escape too).
    property bool closable: true
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme
    readonly property real titleBarHeight: title !== "" ? 54 : 0

    parent: Overlay.overlay
    // An open dialog has the keys: Tab goes round its own controls.
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape
    font.family: AutoTheme.fontFamily

    palette.window: AutoTheme.panel
    palette.base: AutoTheme.panelDeep
    palette.button: AutoTheme.panelRaised
    palette.highlight: AutoTheme.actionBlue
    palette.highlightedText: "#ffffff"
    palette.text: AutoTheme.primaryText
    palette.windowText: AutoTheme.primaryText
    palette.buttonText: AutoTheme.primaryText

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
        radius: AutoTheme.panelRadius
        color: AutoTheme.panel
        border.width: 1
        border.color: AutoTheme.panelBorder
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
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: AutoTheme.primaryText
            elide: Text.ElideRight
        }

        Rectangle {
            id: closeButton

            visible: dialog.closable
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: AutoTheme.smallRadius
            color: closeArea.containsMouse ? AutoTheme.hoverBlue : "transparent"

            Text {
                anchors.centerIn: parent
                text: "×"
                font.pixelSize: 22
                color: AutoTheme.secondaryText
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
            color: AutoTheme.divider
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
        color: AutoTheme.mutedText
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
