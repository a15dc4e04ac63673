import QtQuick 2.15
import "../components"
import "../theme"

// One tool of the ribbon: an icon over its label, drawn at 38 % opacity
// while it has a reason to be disabled. A split tool has a small arrow at
// its right edge that opens its menu.
Item {
    id: tool

    property string label
    property url iconSource
    property color accentColor: AutoTheme.actionBlue
    property string disabledReason
    property bool active: false
    property bool split: false
    property string toolTipText
    readonly property bool available: disabledReason === ""
    readonly property bool hovered: pointer.containsMouse
    readonly property rect arrowBox: Qt.rect(width - 16, height - 22, 14, 18)

    // The arrow toggles the menu; a click elsewhere activates the tool.
    signal activated()
    signal arrowActivated()

    // Narrow margins: the whole ribbon fits a full-HD window.
    implicitWidth: Math.max(52, labelText.implicitWidth + 10 + (split ? 14 : 0))
    implicitHeight: AutoTheme.toolButtonHeight
    opacity: available ? 1 : 0.38

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.smallRadius
        color: tool.active ? AutoTheme.withAlpha(tool.accentColor, 0.18)
                           : tool.available && pointer.containsMouse ? AutoTheme.hoverBlue : "transparent"
        border.width: tool.active ? 1 : 0
        border.color: tool.accentColor
    }

    AutoIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: tool.split ? -5 : 0
        y: 8
        width: 24
        height: 24
        source: tool.iconSource
        color: tool.accentColor
    }

    Text {
        id: labelText

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: tool.split ? -5 : 0
        y: 38
        text: tool.label
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.primaryText
    }

    Text {
        x: tool.arrowBox.x
        y: tool.arrowBox.y
        width: tool.arrowBox.width
        height: tool.arrowBox.height
        visible: tool.split
        text: "▾"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 12
        color: AutoTheme.secondaryText
    }

    MouseArea {
        id: pointer

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: tool.available ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (!tool.available)
                return
            var box = tool.arrowBox
            if (tool.split && mouse.x >= box.x - 2 && mouse.x <= box.x + box.width + 2 && mouse.y >= box.y - 2
                    && mouse.y <= box.y + box.height + 2)
                tool.arrowActivated()
            else
                tool.activated()
        }
    }

    AutoToolTip {
        objectName: "ribbonToolTip"
        visible: pointer.containsMouse && tool.toolTipText !== ""
        text: tool.toolTipText
    }
}
