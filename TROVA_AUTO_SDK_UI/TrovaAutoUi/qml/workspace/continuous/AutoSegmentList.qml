import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The chosen segments of a continuous scene, one 28-pixel row every 32
// pixels, reordered by dragging a row's handle. The list is not changed
// while dragging: on release the move is sent once, when the order is
// still the one the drag began with. On release every row glides from
// where it was shown into its slot, the rows rebuilt for the new order
// too.
Flickable {
    id: list

    property Item panel
    readonly property int rowPitch: 32
    readonly property var segments: panel ? panel.segments : []
    readonly property bool editable: panel ? panel.editable : false
    // The rows are rebuilt only when the segments' content changes, so that
    // an unchanged snapshot keeps the row being dragged.
    property var shownSegments: []
    property int dragSource: -1
    property int dragTarget: -1
    property bool dragActive: false
    property real dragPressY: 0
    property real grabOffset: 0
    property string dragOrder: ""
    property real pointerY: 0
    // Where each row was shown when the drag ended (by its index then),
    // and the move sent: rows made for the new order start from there.
    property var releasedRowY: []
    property int releasedSource: -1
    property int releasedTarget: -1

    // The row's index before the move that was sent.
    function releasedIndexOf(index) {
        var s = releasedSource
        var t = releasedTarget
        if (s < 0 || t < 0)
            return -1
        if (index === t)
            return s
        if (s < t && index >= s && index < t)
            return index + 1
        if (s > t && index > t && index <= s)
            return index - 1
        return index
    }

    function forgetRelease() {
        releasedRowY = []
        releasedSource = -1
        releasedTarget = -1
    }

    function orderOf(items) {
        return items.map(function(s) { return String(s.fragmentSceneId) }).join(",")
    }

    function cancelDrag() {
        dragActive = false
        dragSource = -1
        dragTarget = -1
    }

    function targetAt(y) {
        var n = shownSegments.length
        return Math.max(0, Math.min(n - 1, Math.floor((contentY + y - grabOffset + 14) / rowPitch)))
    }

    function finishDrag() {
        var source = dragSource
        var target = dragTarget
        var unchanged = dragOrder === orderOf(segments)
        var shown = []
        for (var i = 0; i < rows.count; ++i)
            shown.push(rows.itemAt(i) ? rows.itemAt(i).y + rows.itemAt(i).glideOffset : i * rowPitch)
        cancelDrag()
        for (var j = 0; j < rows.count; ++j) {
            if (rows.itemAt(j))
                rows.itemAt(j).glideFrom(shown[j])
        }
        if (source >= 0 && target >= 0 && source !== target && unchanged) {
            releasedRowY = shown
            releasedSource = source
            releasedTarget = target
            panel.workspaceController.moveContinuousDraftSegment(source, target)
            Qt.callLater(forgetRelease)
        }
    }

    onSegmentsChanged: {
        if (JSON.stringify(segments) === JSON.stringify(shownSegments))
            return
        cancelDrag()
        shownSegments = segments
        forgetRelease()
    }
    onEditableChanged: if (!editable) cancelDrag()

    clip: true
    contentHeight: shownSegments.length * rowPitch
    interactive: !dragActive

    Timer {
        interval: 60
        repeat: true
        running: list.dragActive
        onTriggered: {
            if (list.pointerY < 22 && list.contentY > 0) {
                list.contentY = Math.max(0, list.contentY - 12)
            } else if (list.pointerY > list.height - 22 && list.contentY < list.contentHeight - list.height) {
                list.contentY = Math.min(list.contentHeight - list.height, list.contentY + 12)
            } else {
                return
            }
            list.dragTarget = list.targetAt(list.pointerY)
        }
    }

    Rectangle {
        objectName: "dropSlot"
        visible: list.dragActive && list.dragTarget >= 0
        y: list.dragTarget * list.rowPitch - 2
        width: list.width
        height: 2
        color: AutoTheme.actionBlue
    }

    Repeater {
        id: rows

        model: list.shownSegments

        delegate: Rectangle {
            id: row

            readonly property int rowIndex: index
            readonly property bool changed: Number(modelData.currentRevision) > 0
                                            && Number(modelData.currentRevision) !== Number(modelData.fragmentRevision)
            readonly property real shift: {
                if (!list.dragActive || index === list.dragSource)
                    return 0
                if (list.dragSource < list.dragTarget && index > list.dragSource && index <= list.dragTarget)
                    return -list.rowPitch
                if (list.dragSource > list.dragTarget && index < list.dragSource && index >= list.dragTarget)
                    return list.rowPitch
                return 0
            }

            objectName: "segmentRow_" + index
            width: list.width
            height: 28
            y: index * list.rowPitch + (list.dragActive && index === list.dragSource
                                        ? list.pointerY + list.contentY - list.grabOffset - index * list.rowPitch
                                        : shift)
            z: index === list.dragSource ? 2 : 1
            radius: 4
            color: AutoTheme.panelRaised
            border.width: 1
            border.color: AutoTheme.panelBorder

            // Shown this far from its slot, gliding to 0.
            property real glideOffset: 0

            function glideFrom(shownY) {
                glide.stop()
                glideOffset = shownY - y
                if (glideOffset !== 0)
                    glide.start()
            }

            transform: Translate { y: row.glideOffset }
            Component.onCompleted: {
                var before = list.releasedIndexOf(index)
                if (before >= 0 && before < list.releasedRowY.length)
                    glideFrom(list.releasedRowY[before])
            }

            // The others make room while a row is dragged.
            Behavior on y { enabled: list.dragActive && row.rowIndex !== list.dragSource; NumberAnimation { duration: 150 } }
            NumberAnimation {
                id: glide

                target: row
                property: "glideOffset"
                to: 0
                duration: 180
                easing.type: Easing.OutCubic
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 4

                Text {
                    objectName: "dragHandle_" + index
                    text: "⠿"
                    color: AutoTheme.secondaryText
                    font.pixelSize: 16
                    ToolTip.visible: handleArea.containsMouse && !list.dragActive
                    ToolTip.text: "按住拖动，调整执行顺序"

                    MouseArea {
                        id: handleArea

                        anchors.fill: parent
                        anchors.margins: -4
                        hoverEnabled: true
                        enabled: list.editable
                        preventStealing: true
                        onPressed: {
                            var p = mapToItem(list, mouse.x, mouse.y)
                            list.dragSource = row.rowIndex
                            list.dragTarget = row.rowIndex
                            list.dragPressY = p.y
                            list.pointerY = p.y
                            list.grabOffset = p.y + list.contentY - row.rowIndex * list.rowPitch
                            list.dragOrder = list.orderOf(list.segments)
                        }
                        onPositionChanged: {
                            if (list.dragSource < 0)
                                return
                            var p = mapToItem(list, mouse.x, mouse.y)
                            list.pointerY = p.y
                            if (!list.dragActive && Math.abs(p.y - list.dragPressY) > 4)
                                list.dragActive = true
                            if (list.dragActive)
                                list.dragTarget = p.x >= 0 && p.x <= list.width ? list.targetAt(p.y) : -1
                        }
                        onReleased: {
                            if (list.dragActive)
                                list.finishDrag()
                            else
                                list.cancelDrag()
                        }
                        onCanceled: list.cancelDrag()
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: (index + 1) + ". " + list.panel.segmentName(modelData)
                    elide: Text.ElideRight
                    font.family: AutoTheme.fontFamily
                    color: AutoTheme.primaryText
                }
                AutoActionButton {
                    objectName: "acknowledgeRevision_" + index
                    visible: row.changed
                    text: "!"
                    implicitHeight: 24
                    enabled: list.editable && !list.dragActive
                    ToolTip.visible: hovered
                    ToolTip.text: "关联的片段式场景已发生变化。点击此处可忽略本次变更提示；如需重新配置，请移除该场景后重新加入。"
                    onClicked: list.panel.workspaceController.updateContinuousDraftSegment(
                                   row.rowIndex, { fragmentRevision: modelData.currentRevision })
                }
                AutoActionButton {
                    objectName: "removeSegment_" + index
                    text: "×"
                    implicitHeight: 24
                    enabled: list.editable && !list.dragActive
                    ToolTip.visible: hovered
                    ToolTip.text: "移除"
                    onClicked: list.panel.workspaceController.removeContinuousDraftSegment(row.rowIndex)
                }
            }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: list.shownSegments.length === 0
        text: "点击左侧 + 加入场景"
        font.family: AutoTheme.fontFamily
        color: AutoTheme.mutedText
    }
}
