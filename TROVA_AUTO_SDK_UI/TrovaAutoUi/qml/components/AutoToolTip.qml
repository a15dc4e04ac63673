import QtQuick 2.15
import QtQuick.Controls 2.15
import "../theme"

// A tool tip that sits centred over its parent and stays 8 px inside an
// optional boundary item.
ToolTip {
    id: control

    property Item boundaryItem: null
    property real preferredWidth: 240
    property real minimumWidth: 80
    property bool placeBelow: false
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    delay: 300
    timeout: -1
    padding: 9
    z: 10000
    font.family: AutoTheme.fontFamily
    font.pixelSize: 11

    width: {
        var natural = metrics.advanceWidth + leftPadding + rightPadding
        var widest = Math.min(preferredWidth, natural)
        if (boundaryItem)
            widest = Math.min(widest, boundaryItem.width - 16)
        return Math.max(minimumWidth, widest)
    }

    function reposition() {
        if (!parent)
            return
        var left = (parent.width - width) / 2
        if (boundaryItem) {
            var origin = boundaryItem.mapToItem(parent, 0, 0)
            left = Math.min(left, origin.x + boundaryItem.width - 8 - width)
            left = Math.max(left, origin.x + 8)
        }
        x = left
        y = placeBelow ? parent.height + 6 : -height - 6
    }

    onAboutToShow: reposition()
    onWidthChanged: if (visible) reposition()
    onHeightChanged: if (visible) reposition()

    Connections {
        target: control.visible ? control.parent : null
        function onXChanged() { control.reposition() }
        function onYChanged() { control.reposition() }
        function onWidthChanged() { control.reposition() }
        function onHeightChanged() { control.reposition() }
    }

    TextMetrics {
        id: metrics
        font: control.font
        text: control.text
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        color: AutoTheme.primaryText
    }

    background: Rectangle {
        radius: AutoTheme.smallRadius
        color: AutoTheme.panelDeep
        border.width: 1
        border.color: AutoTheme.actionBlue
    }
}
