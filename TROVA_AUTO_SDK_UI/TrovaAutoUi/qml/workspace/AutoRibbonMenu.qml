import QtQuick 2.15
import QtQuick.Window 2.15
import "../components"
import "../theme"

// The menu of a split tool: a frameless tool window, so that the native
// canvas cannot cover it, that never takes the focus. It closes 180 ms
// after the pointer has left both its tool and itself.
AutoOverlayWindow {
    id: menu

    // Maps of "text" and "value".
    property var entries: []
    property string currentValue
    property Item anchorTool: null
    property Item boundary: null
    // Opened by the pointer entering its tool, not by a click.
    property bool openedByPointing: false
    readonly property bool pointerInside: menuHover.containsMouse

    signal chosen(string value)

    function openBelow(tool) {
        anchorTool = tool
        reposition()
        show()
        raise()
        Qt.callLater(raise)
    }

    function reposition() {
        if (!anchorTool || !boundary)
            return
        var left = anchorTool.mapToItem(boundary, 0, 0).x
        left = Math.max(8, Math.min(left, boundary.width - 8 - width))
        var origin = boundary.mapToGlobal(left, anchorTool.mapToItem(boundary, 0, anchorTool.height).y + 4)
        x = Math.round(origin.x)
        y = Math.round(origin.y)
    }

    // Closes unless the pointer came back.
    function closeSoon() {
        closeTimer.restart()
    }

    width: Math.ceil(widest.advanceWidth + 2 * 32 + 2 * 6)
    height: entries.length * 32 + 12
    onPointerInsideChanged: if (!pointerInside) closeSoon()
    onVisibleChanged: if (!visible) closeTimer.stop()

    TextMetrics {
        id: widest

        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        text: menu.entries.reduce(function(longest, entry) {
            return entry.text.length > longest.length ? entry.text : longest
        }, "")
    }

    Timer {
        id: closeTimer

        interval: 180
        onTriggered: {
            if (!menu.pointerInside && !(menu.anchorTool && menu.anchorTool.hovered))
                menu.close()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: AutoTheme.smallRadius
        color: AutoTheme.panelRaised
        border.width: 1
        border.color: AutoTheme.panelBorder

        // The entries lie inside this area, so it counts as hovered also
        // when the pointer comes straight onto an entry (a hover handler
        // here would not see the entries' hover).
        MouseArea {
            id: menuHover

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton

            Column {
                x: 6
                y: 6
                width: parent.width - 12

                Repeater {
                    model: menu.entries

                    Rectangle {
                        objectName: "ribbonMenuEntry_" + modelData.value
                        width: parent.width
                        height: 32
                        radius: 4
                        color: entryArea.containsMouse ? AutoTheme.hoverBlue : "transparent"

                        Text {
                            width: 32
                            height: parent.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            visible: modelData.value === menu.currentValue
                            text: "✓"
                            font.pixelSize: 12
                            color: AutoTheme.actionBlue
                        }

                        Text {
                            x: 32
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            text: modelData.text
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            color: AutoTheme.primaryText
                        }

                        MouseArea {
                            id: entryArea

                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: menu.chosen(modelData.value)
                        }
                    }
                }
            }
        }
    }
}
