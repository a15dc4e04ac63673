import QtQuick 2.15
import QtQuick.Window 2.15
import "../theme"

// A tip in a frameless tool window that takes neither focus nor input, for
// cells that lie in clipped lists beside the native canvas, which covers any
// QML item. Shown 300 ms after show(cell, text), centred above the cell
// (below when there is no room), kept 8 px inside the shell window.
AutoOverlayWindow {
    id: tip

    property Item anchorItem: null
    property string tipText: ""
    property bool requested: false

    function show(item, text) {
        anchorItem = item
        tipText = text
        requested = false
        if (text.length > 0)
            delay.restart()
    }

    function hide() {
        delay.stop()
        requested = false
    }

    passive: true
    modality: Qt.NonModal
    width: Math.max(120, Math.min(320, metrics.advanceWidth + 18))
    height: label.implicitHeight + 12
    visible: requested && anchorItem !== null && anchorItem.visible

    onVisibleChanged: if (visible) place()

    function place() {
        var shell = anchorItem.Window.window
        if (!shell)
            return
        var origin = anchorItem.mapToGlobal(0, 0)
        var left = origin.x + (anchorItem.width - width) / 2
        left = Math.max(shell.x + 8, Math.min(left, shell.x + shell.width - 8 - width))
        var above = origin.y - 6 - height
        y = above >= shell.y + 8 ? above : origin.y + anchorItem.height + 6
        x = left
    }

    Timer {
        id: delay

        interval: 300
        onTriggered: tip.requested = true
    }

    TextMetrics {
        id: metrics

        font.family: AutoTheme.fontFamily
        font.pixelSize: 11
        text: tip.tipText
    }

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.smallRadius
        color: AutoTheme.panelRaised
        border.color: AutoTheme.panelBorder

        Text {
            id: label

            objectName: "toolWindowTipText"
            anchors.fill: parent
            anchors.margins: 6
            text: tip.tipText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.primaryText
        }
    }
}
