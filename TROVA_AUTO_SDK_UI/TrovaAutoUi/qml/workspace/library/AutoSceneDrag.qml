import QtQuick 2.15
import "../../theme"
import "AutoSceneDrop.js" as SceneDrop

// Dragging a row of the library: the light copy of the row that follows
// the pointer over the library, the list scrolling under it near an edge,
// and what a drop on a row or on the title sends. The command runs once the
// drop has ended: it refreshes the list and may take the rows of the drop
// away.
Item {
    id: drag

    // The library, over which the copy moves (this item fills it).
    property Item library
    property ListView list
    property QtObject workspaceController
    property QtObject sceneGate

    property string draggedSceneNodeId: ""
    property string draggedSceneNodeType: ""
    property string draggedSceneSourceFolderId: ""
    property int draggedSceneSourceDepth: 0
    property int draggedSceneSourceOrder: -1
    property real dragGrabOffset: 0
    property real dragPointerY: 0

    function dragAllowed(row) {
        return library.hasProject && !library.selection.active && library.rename.renamingSceneId === ""
               && !library.sceneEditLocked && (row.nodeType === "scene" || !workspaceController.sceneDraftActive)
    }

    function beginSceneDrag(row, rowItem, pressPoint) {
        if (!dragAllowed(row))
            return false
        draggedSceneNodeId = row.key
        draggedSceneNodeType = row.nodeType
        draggedSceneSourceFolderId = row.folderKey
        draggedSceneSourceDepth = row.depth
        draggedSceneSourceOrder = row.order
        var origin = rowItem.mapToItem(drag, 0, 0)
        dragGrabOffset = pressPoint.y
        proxy.text = row.name
        proxy.x = origin.x + 8
        proxy.y = origin.y
        proxy.width = rowItem.width - 16
        proxy.height = rowItem.height
        return true
    }

    function moveSceneDrag(rowItem, x, y) {
        var point = rowItem.mapToItem(drag, x, y)
        proxy.y = point.y - dragGrabOffset
        dragPointerY = rowItem.mapToItem(list, x, y).y
        autoScrollTimer.running = dragPointerY < 28 || dragPointerY > list.height - 28
    }

    function finishSceneDrag() {
        if (proxy.Drag.active)
            proxy.Drag.drop()
        clearSceneDragState()
    }

    function clearSceneDragState() {
        autoScrollTimer.stop()
        draggedSceneNodeId = ""
        draggedSceneNodeType = ""
        draggedSceneSourceFolderId = ""
        draggedSceneSourceDepth = 0
        draggedSceneSourceOrder = -1
    }

    function draggedRow() {
        return { key: draggedSceneNodeId, folderKey: draggedSceneSourceFolderId, order: draggedSceneSourceOrder }
    }

    function dropOnRow(target, dropAfter, dropInto) {
        var source = draggedRow()
        var controller = workspaceController
        if (draggedSceneNodeType === "folder") {
            var folderMove = SceneDrop.folderDrop(source, target, dropAfter, dropInto)
            if (folderMove.accept)
                Qt.callLater(function() {
                    drag.sceneGate.requestAfterSceneSave(function() {
                        controller.moveSceneFolder(source.key, folderMove.folderKey, folderMove.index)
                    }, "moveFolder")
                })
            return
        }
        var sceneMove = SceneDrop.sceneDrop(source, target, target.nodeType === "folder", dropAfter)
        if (sceneMove.accept)
            Qt.callLater(function() { controller.moveSceneToFolder(source.key, sceneMove.folderKey, sceneMove.index) })
    }

    function moveDraggedSceneToRoot() {
        if (!workspaceController || draggedSceneNodeId === "") {
            clearSceneDragState()
            return
        }
        var key = draggedSceneNodeId
        var controller = workspaceController
        if (draggedSceneNodeType === "folder")
            Qt.callLater(function() { controller.moveSceneFolder(key, "", SceneDrop.endIndex) })
        else
            Qt.callLater(function() { controller.moveSceneToFolder(key, "", -1) })
    }

    Rectangle {
        id: proxy

        property alias text: proxyText.text

        visible: drag.draggedSceneNodeId !== ""
        radius: AutoTheme.smallRadius
        color: AutoTheme.withAlpha(AutoTheme.panelRaised, 0.92)
        border.width: 1
        border.color: AutoTheme.actionBlue
        Drag.active: drag.draggedSceneNodeId !== ""
        Drag.keys: ["trova-auto-scene-node"]
        Drag.hotSpot.x: 24
        Drag.hotSpot.y: drag.dragGrabOffset

        Text {
            id: proxyText

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.primaryText
            elide: Text.ElideRight
        }
    }

    // Near an edge of the list, the list scrolls under the dragged copy;
    // the copy is nudged so that the rows that came under it notice.
    Timer {
        id: autoScrollTimer

        interval: 24
        repeat: true
        onTriggered: {
            var list = drag.list
            var top = list.originY
            var bottom = Math.max(top, list.originY + list.contentHeight - list.height)
            var step = drag.dragPointerY < 28 ? Math.max(-8, top - list.contentY)
                                              : Math.min(8, bottom - list.contentY)
            if (step === 0)
                return
            list.contentY += step
            proxy.y += 0.5
            proxy.y -= 0.5
        }
    }
}
