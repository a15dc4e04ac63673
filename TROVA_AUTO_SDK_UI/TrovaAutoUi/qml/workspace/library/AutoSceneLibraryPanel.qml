import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoSceneDrop.js" as SceneDrop
import "AutoSceneLibraryQueries.js" as LibraryQueries

// The scene library: the scene type, the action row with its copy and delete
// modes, the search, the tree of folders and scenes with clicks, inline
// renames and drag and drop, and leaving the scene. It only decides what to
// send: the controller checks every command again and reports through its
// user message.
Item {
    id: panel

    property QtObject workspaceController
    property QtObject canvasController
    property Item canvasView
    property bool canvasCovered: false
    // The page's unsaved-scene gate, which every action leaving the scene
    // passes, and the scene's save status.
    property QtObject sceneGate
    property QtObject saveStatus
    property string iconRoot

    // The folder the user last clicked.
    property string activeFolderKey: ""
    property string activeFolderName: ""
    property int activeFolderOrder: -1

    property string renamingSceneId: ""
    property string renamingSceneName: ""
    property string renamingSceneOriginalName: ""
    property string renamingSceneNodeType: ""

    property string draggedSceneNodeId: ""
    property string draggedSceneNodeType: ""
    property string draggedSceneSourceFolderId: ""
    property int draggedSceneSourceDepth: 0
    property int draggedSceneSourceOrder: -1
    property Item draggedSceneProxy: null
    property real dragGrabOffset: 0
    property real dragPointerY: 0

    // Raised whenever the library may have changed, for the bindings that
    // ask the controller.
    property int libraryRevision: 0

    readonly property alias selection: sceneSelection
    readonly property alias loading: sceneLoading
    readonly property bool controllerReady: workspaceController !== null
    readonly property bool hasProject: controllerReady && workspaceController.projectState !== AutoStateWords.noProject
    readonly property bool sceneEditLocked: controllerReady && workspaceController.sceneEditLocked
    readonly property bool sceneSelected: controllerReady && workspaceController.selectedSceneId !== ""
    readonly property bool continuousShown: controllerReady && workspaceController.sceneTypeFilter === "continuous"
    readonly property string trimmedSearch: searchField.text.trim()
    // The folders of the shown type in tree order; the copy targets with
    // their paths are made only when the copy dialog opens.
    readonly property var folderKeys: libraryRevision >= 0 && controllerReady
                                      ? LibraryQueries.folderKeys(workspaceController.sceneFolderItems,
                                                                  workspaceController.sceneTypeFilter)
                                      : []
    readonly property bool libraryHasItems: libraryRevision >= 0 && controllerReady
                                            && (workspaceController.sceneKeys().length > 0 || folderKeys.length > 0)
    readonly property bool newSceneDraftShown: controllerReady && workspaceController.sceneDraftActive
                                               && Number(workspaceController.sceneDraftData.sourceSceneId || 0) <= 0
    readonly property bool dialogOpen: deleteDialog.visible || copyDialog.visible || scopeDialog.visible
                                       || newFolderDialog.visible || newSceneDialog.visible
    readonly property var actions: {
        if (sceneSelection.deleteMode)
            return [{ key: "selectAll", text: libraryRevision >= 0 && sceneSelection.allDeletableChosen() ? "取消全选" : "全选" },
                    { key: "cancelDelete", text: "取消" },
                    { key: "confirmDelete", text: "删除（" + sceneSelection.sceneDeleteObjectCount() + "）", danger: true }]
        if (sceneSelection.copyMode)
            return [{ key: "selectAllCopy", text: libraryRevision >= 0 && sceneSelection.allCopyItemsChosen() ? "取消全选" : "全选" },
                    { key: "cancelCopy", text: "取消" },
                    { key: "confirmCopy", text: "复制（" + sceneSelection.sceneCopySelectionCount() + "）" }]
        return [{ key: "new", text: "新建场景" }, { key: "newFolder", text: "新建文件夹" },
                { key: "duplicate", text: "复制" }, { key: "delete", text: "删除", danger: true }]
    }

    // Queries on the host's raw folder list.
    function sceneLibraryFolderName(folderKey) {
        return controllerReady ? LibraryQueries.folderName(workspaceController.sceneFolderItems, folderKey)
                               : LibraryQueries.rootName
    }

    function sceneLibraryFolderParent(folderKey) {
        return controllerReady ? LibraryQueries.folderParent(workspaceController.sceneFolderItems, folderKey) : ""
    }

    function currentFolderOptions() {
        return controllerReady ? LibraryQueries.folderOptions(workspaceController.sceneFolderItems,
                                                              workspaceController.sceneTypeFilter)
                               : [{ id: "", name: LibraryQueries.rootName }]
    }

    function folderSceneCount(folderKey) {
        return libraryRevision >= 0 && controllerReady
               ? Number(workspaceController.sceneFolderDeleteInfo(folderKey).sceneCount) || 0 : 0
    }

    function clearActiveFolder() {
        activeFolderKey = ""
        activeFolderName = ""
        activeFolderOrder = -1
    }

    function rowSelected(key, nodeType) {
        if (!controllerReady)
            return false
        if (nodeType === "folder")
            return key === activeFolderKey && workspaceController.selectedSceneId === ""
        return key === (sceneLoading.pendingSceneSelectionId !== "" ? sceneLoading.pendingSceneSelectionId
                                                                    : workspaceController.selectedSceneId)
    }

    function rowChecked(key, nodeType) {
        if (sceneSelection.deleteMode)
            return nodeType === "folder" ? sceneSelection.folderDeleteSelection[key] !== undefined
                                         : sceneSelection.sceneDeleteSelection[key] === true
                                           || sceneSelection.sceneIncludedByFolderDelete(key)
        if (sceneSelection.copyMode)
            return nodeType === "folder" ? sceneSelection.folderCopySelection[key] === true
                                         : sceneSelection.sceneCopySelection[key] === true
                                           || sceneSelection.sceneIncludedByFolderCopy(key)
        return false
    }

    function loadSceneSelection(sceneId, completionAction) {
        sceneLoading.loadSceneSelection(sceneId, completionAction)
    }

    // Clicks and double clicks.
    function clickRow(row, deletable) {
        if (sceneSelection.copyMode) {
            if (row.nodeType === "folder")
                sceneSelection.toggleSceneFolderCopySelection(row.key)
            else if (!sceneSelection.sceneIncludedByFolderCopy(row.key))
                sceneSelection.toggleSceneCopySelection(row.key)
            return
        }
        if (sceneSelection.deleteMode) {
            if (row.nodeType === "folder") {
                if (sceneSelection.folderDeleteSelection[row.key] !== undefined)
                    sceneSelection.setFolderDeleteScope(row.key, "")
                else
                    openScopeDialog(row.key)
            } else if (sceneSelection.sceneIncludedByFolderDelete(row.key)) {
                if (row.folderKey !== "")
                    openScopeDialog(row.folderKey)
            } else if (deletable) {
                sceneSelection.toggleSceneDeleteSelection(row.key)
            }
            return
        }
        if (row.nodeType === "folder") {
            sceneGate.requestAfterSceneSave(function() { panel.openFolder(row) }, "selectFolder")
            return
        }
        clearActiveFolder()
        if (row.key === workspaceController.selectedSceneId)
            return
        sceneGate.requestAfterSceneSave(function() {
            panel.clearActiveFolder()
            panel.loadSceneSelection(row.key)
        }, "selectScene")
    }

    function openFolder(row) {
        activeFolderKey = row.key
        activeFolderName = row.name
        activeFolderOrder = row.order
        workspaceController.selectScene("")
        var item = list.itemAtKey(row.key)
        if (item && item.expanded)
            list.collapseSmoothly(function() { panel.workspaceController.toggleSceneFolder(row.key) })
        else
            workspaceController.toggleSceneFolder(row.key)
    }

    function doubleClickRow(row, deletable) {
        if (row.nodeType === "scene" && sceneEditLocked)
            return
        if (sceneSelection.active) {
            clickRow(row, deletable)
            return
        }
        if (row.nodeType === "folder" || row.key === workspaceController.selectedSceneId) {
            beginSceneNodeRename(row.key, row.name, row.nodeType)
            return
        }
        var shownName = row.name
        sceneGate.requestAfterSceneSave(function() {
            panel.loadSceneSelection(row.key, function() {
                if (panel.workspaceController.selectedSceneId === row.key)
                    panel.beginSceneNodeRename(row.key, shownName, "scene")
            })
        }, "renameScene")
    }

    // Inline rename.
    function beginSceneNodeRename(nodeId, nodeName, nodeType) {
        if (!commitInlineSceneNodeRename())
            return
        renamingSceneNodeType = nodeType
        renamingSceneOriginalName = nodeName
        renamingSceneName = nodeName
        renamingSceneId = nodeId
    }

    function clearInlineSceneNodeRename() {
        renamingSceneId = ""
        renamingSceneName = ""
        renamingSceneOriginalName = ""
        renamingSceneNodeType = ""
    }

    function commitInlineSceneNodeRename() {
        if (renamingSceneId === "")
            return true
        var key = renamingSceneId
        var nodeType = renamingSceneNodeType
        var original = renamingSceneOriginalName
        var text = renamingSceneName.trim()
        if (text === original) {
            clearInlineSceneNodeRename()
            return true
        }
        // The command refreshes the list, which would take the field away
        // while a rename is still recorded.
        renamingSceneId = ""
        var renamed = nodeType === "folder" ? workspaceController.renameSceneFolder(key, text)
                                            : workspaceController.renameScene(key, text)
        if (renamed) {
            if (nodeType === "folder" && key === activeFolderKey)
                activeFolderName = text
            clearInlineSceneNodeRename()
            return true
        }
        renamingSceneNodeType = nodeType
        renamingSceneOriginalName = original
        renamingSceneName = text
        renamingSceneId = key
        return false
    }

    function commitOrAbandonRename() {
        if (!commitInlineSceneNodeRename())
            clearInlineSceneNodeRename()
    }

    // A press elsewhere while renaming ends the rename and does nothing else.
    function pressWhileRenaming(key, nodeType) {
        if (renamingSceneId === "" || (renamingSceneId === key && renamingSceneNodeType === nodeType))
            return false
        commitOrAbandonRename()
        return true
    }

    // Drag and drop.
    function dragAllowed(row) {
        return hasProject && !sceneSelection.active && renamingSceneId === "" && !sceneEditLocked
               && (row.nodeType === "scene" || !workspaceController.sceneDraftActive)
    }

    function beginSceneDrag(row, rowItem, pressPoint) {
        if (!dragAllowed(row))
            return false
        draggedSceneNodeId = row.key
        draggedSceneNodeType = row.nodeType
        draggedSceneSourceFolderId = row.folderKey
        draggedSceneSourceDepth = row.depth
        draggedSceneSourceOrder = row.order
        var origin = rowItem.mapToItem(panel, 0, 0)
        dragGrabOffset = pressPoint.y
        dragProxy.text = row.name
        dragProxy.x = origin.x + 8
        dragProxy.y = origin.y
        dragProxy.width = rowItem.width - 16
        dragProxy.height = rowItem.height
        draggedSceneProxy = dragProxy
        return true
    }

    function moveSceneDrag(rowItem, x, y) {
        var point = rowItem.mapToItem(panel, x, y)
        dragProxy.y = point.y - dragGrabOffset
        dragPointerY = rowItem.mapToItem(list, x, y).y
        autoScrollTimer.running = dragPointerY < 28 || dragPointerY > list.height - 28
    }

    function finishSceneDrag() {
        if (dragProxy.Drag.active)
            dragProxy.Drag.drop()
        clearSceneDragState()
    }

    function clearSceneDragState() {
        autoScrollTimer.stop()
        draggedSceneNodeId = ""
        draggedSceneNodeType = ""
        draggedSceneSourceFolderId = ""
        draggedSceneSourceDepth = 0
        draggedSceneSourceOrder = -1
        draggedSceneProxy = null
    }

    function draggedRow() {
        return { key: draggedSceneNodeId, folderKey: draggedSceneSourceFolderId, order: draggedSceneSourceOrder }
    }

    // The command runs once the drop has ended: it refreshes the list and
    // may take the rows of the drop away.
    function dropOnRow(target, dropAfter, dropInto) {
        var source = draggedRow()
        var controller = workspaceController
        if (draggedSceneNodeType === "folder") {
            var folderMove = SceneDrop.folderDrop(source, target, dropAfter, dropInto)
            if (folderMove.accept)
                Qt.callLater(function() {
                    panel.sceneGate.requestAfterSceneSave(function() {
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
        if (!controllerReady || draggedSceneNodeId === "") {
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

    // The action row and the modes.
    function actionEnabled(action) {
        if (!hasProject || sceneEditLocked || libraryRevision < 0)
            return false
        switch (action) {
        case "selectAll":
            return workspaceController.deletableSceneKeys().length > 0 || folderKeys.length > 0
        case "selectAllCopy":
            return libraryHasItems
        }
        var own = ["cancelDelete", "cancelCopy", "new", "newFolder"].indexOf(action) >= 0
                  || (action === "confirmDelete" && sceneSelection.sceneDeleteObjectCount() > 0)
                  || (action === "confirmCopy" && sceneSelection.sceneCopySelectionCount() > 0)
                  || ((action === "duplicate" || action === "delete") && libraryHasItems)
        var enabled = own || sceneSelected || activeFolderKey !== ""
        return action === "duplicate" ? enabled && !sceneGate.sceneUnsaved : enabled
    }

    function runAction(action) {
        switch (action) {
        case "new":
            sceneGate.requestAfterSceneSave(function() { newSceneDialog.open() }, "")
            break
        case "newFolder":
            sceneGate.requestAfterSceneSave(function() { newFolderDialog.open() }, "newFolder")
            break
        case "duplicate":
            sceneGate.requestAfterSceneSave(function() { panel.enterSceneCopyMode() }, "duplicate")
            break
        case "delete":
            enterSceneDeleteMode()
            break
        case "selectAll":
            if (sceneSelection.allDeletableChosen())
                sceneSelection.clearDeleteSelection()
            else
                sceneSelection.selectAllDeletableScenes()
            break
        case "selectAllCopy":
            if (sceneSelection.allCopyItemsChosen())
                sceneSelection.clearCopySelection()
            else
                sceneSelection.selectAllCopyItems()
            break
        case "cancelDelete":
            sceneSelection.leaveDeleteMode()
            break
        case "cancelCopy":
            sceneSelection.leaveCopyMode()
            break
        case "confirmDelete":
            deleteDialog.open()
            break
        case "confirmCopy":
            copyDialog.targetOptions = currentFolderOptions()
            copyDialog.open()
            break
        }
    }

    function enterSceneDeleteMode() {
        clearInlineSceneNodeRename()
        clearSceneDragState()
        sceneSelection.enterDeleteMode()
    }

    function enterSceneCopyMode() {
        clearInlineSceneNodeRename()
        clearSceneDragState()
        sceneSelection.enterCopyMode(activeFolderKey, workspaceController.selectedSceneId)
    }

    function openScopeDialog(folderKey) {
        scopeDialog.openFor(folderKey, workspaceController.sceneFolderDeleteInfo(folderKey),
                            sceneSelection.folderDeleteSelection[folderKey])
    }

    function confirmDeletion() {
        if (!workspaceController.removeSceneLibraryItems(sceneSelection.selectedSceneDeleteKeys(),
                                                         sceneSelection.selectedFolderDeleteItems()))
            return
        clearActiveFolder()
        sceneSelection.leaveDeleteMode()
        deleteDialog.close()
    }

    function beginSceneFromDialog(name) {
        if (!workspaceController.beginNewScene(name, activeFolderKey))
            return false
        clearActiveFolder()
        return true
    }

    function switchSceneType(sceneType) {
        if (!commitInlineSceneNodeRename() || workspaceController.sceneTypeFilter === sceneType)
            return
        sceneGate.requestAfterSceneSave(function() {
            panel.clearActiveFolder()
            panel.workspaceController.setSceneTypeFilter(sceneType)
        })
    }

    function exitScene() {
        sceneGate.requestAfterSceneSave(function() {
            panel.clearActiveFolder()
            panel.workspaceController.selectScene("")
        }, "exitScene")
    }

    onVisibleChanged: if (!visible) commitOrAbandonRename()

    Connections {
        target: panel.workspaceController
        function onWorkspaceSnapshotChanged() { panel.libraryRevision++ }
        function onSceneTypeFilterChanged() { panel.libraryRevision++ }
        function onSceneSearchTextChanged() {
            if (searchField.text !== panel.workspaceController.sceneSearchText)
                searchField.text = panel.workspaceController.sceneSearchText
        }
    }

    Connections {
        target: panel.controllerReady ? panel.workspaceController.sceneModel : null
        function onModelReset() { panel.libraryRevision++ }
        function onRowsInserted() { panel.libraryRevision++ }
        function onRowsRemoved() { panel.libraryRevision++ }
        function onDataChanged() { panel.libraryRevision++ }
    }

    AutoSceneLibrarySelection {
        id: sceneSelection

        workspaceController: panel.workspaceController
        folderKeys: panel.folderKeys
    }

    AutoSceneLoading {
        id: sceneLoading

        workspaceController: panel.workspaceController
        canvasController: panel.canvasController
        canvasView: panel.canvasView
        canvasCovered: panel.canvasCovered
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        // The title, which takes a dragged row to the root.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 38

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                visible: !rootDrop.enabled
                text: "场景列表"
                font.family: AutoTheme.fontFamily
                font.pixelSize: AutoTheme.panelTitleFontSize
                font.bold: true
                color: AutoTheme.primaryText
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.controllerReady && panel.workspaceController.continuousSceneFeatureEnabled
                         && !rootDrop.enabled
                spacing: 0

                Repeater {
                    model: [{ value: "fragment", text: "片段式" }, { value: "continuous", text: "连续式" }]

                    Rectangle {
                        readonly property bool current: panel.controllerReady
                                                        && panel.workspaceController.sceneTypeFilter === modelData.value

                        objectName: "sceneTypeSwitch_" + modelData.value
                        width: 64
                        height: 28
                        radius: AutoTheme.smallRadius
                        color: current ? AutoTheme.activeBlue : typeArea.containsMouse ? AutoTheme.hoverBlue
                                                                                       : AutoTheme.panelGlassMuted
                        border.width: 1
                        border.color: current ? AutoTheme.actionBlue : AutoTheme.panelBorderSoft
                        opacity: typeArea.enabled ? 1 : 0.38

                        Text {
                            anchors.centerIn: parent
                            text: modelData.text
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: parent.current
                            color: AutoTheme.primaryText
                        }

                        MouseArea {
                            id: typeArea

                            anchors.fill: parent
                            enabled: panel.hasProject
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: panel.switchSceneType(modelData.value)
                        }
                    }
                }
            }

            Rectangle {
                objectName: "sceneRootDropStrip"
                anchors.fill: parent
                visible: rootDrop.enabled
                radius: AutoTheme.smallRadius
                color: rootDrop.containsDrag ? AutoTheme.activeBlue : AutoTheme.semanticBlueSoft
                border.width: 1
                border.color: AutoTheme.actionBlue

                Text {
                    anchors.centerIn: parent
                    text: "拖到这里移到根目录"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                    color: AutoTheme.primaryText
                }
            }

            DropArea {
                id: rootDrop

                anchors.fill: parent
                keys: ["trova-auto-scene-node"]
                enabled: panel.draggedSceneNodeId !== "" && panel.draggedSceneSourceFolderId !== ""
                onDropped: panel.moveDraggedSceneToRoot()
            }
        }

        Row {
            id: actionRow

            Layout.fillWidth: true
            Layout.preferredHeight: 31
            spacing: 4

            Repeater {
                model: panel.actions

                AutoActionButton {
                    objectName: "sceneAction_" + modelData.key
                    width: (actionRow.width - 4 * (panel.actions.length - 1)) / panel.actions.length
                    height: 31
                    font.pixelSize: 11
                    danger: modelData.danger === true
                    enabled: modelData.offered !== false && panel.actionEnabled(modelData.key)
                    text: modelData.text
                    onClicked: panel.runAction(modelData.key)
                }
            }
        }

        AutoTextField {
            id: searchField

            objectName: "sceneSearchField"
            Layout.fillWidth: true
            Layout.preferredHeight: 31
            enabled: panel.hasProject
            rightPadding: searchCount.visible ? searchCount.width + 16 : 10
            placeholderText: panel.hasProject ? "搜索场景" : "无项目，场景库不可用"
            onTextChanged: if (panel.controllerReady) panel.workspaceController.setSceneSearchText(text)

            Text {
                id: searchCount

                objectName: "sceneSearchCount"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.hasProject && panel.trimmedSearch !== ""
                text: panel.controllerReady ? panel.workspaceController.sceneSearchResultCount + " / "
                                              + panel.workspaceController.sceneSearchTotalCount : ""
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.mutedText
            }
        }

        ListView {
            id: list

            property real rememberedContentY: 0

            // The row of that key, when it is built.
            function itemAtKey(key) {
                for (var i = 0; i < contentItem.children.length; ++i) {
                    var item = contentItem.children[i]
                    if (item.key === key && item.nodeType !== undefined)
                        return item
                }
                return null
            }

            // A folder closing near the end of the list: the rows above stay
            // where they are, and the list then scrolls back to its end.
            function collapseSmoothly(toggle) {
                rememberedContentY = contentY
                bottomMargin = Math.max(0, height - 38)
                toggle()
                forceLayout()
                contentY = rememberedContentY
                var end = Math.max(originY, originY + contentHeight - height)
                if (rememberedContentY > end) {
                    scrollBack.to = end
                    scrollBack.restart()
                } else {
                    bottomMargin = 0
                }
            }

            objectName: "sceneLibraryList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 56
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: panel.renamingSceneId === "" && panel.draggedSceneNodeId === ""
            model: panel.controllerReady ? panel.workspaceController.sceneModel : null

            header: Item {
                width: list.width
                height: panel.newSceneDraftShown ? 34 : 0
                visible: panel.newSceneDraftShown

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: AutoTheme.smallRadius
                    color: AutoTheme.activeBlue
                    border.width: 1
                    border.color: AutoTheme.actionBlue
                }

                Text {
                    objectName: "newSceneDraftName"
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: draftStatus.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: {
                        var data = panel.controllerReady ? panel.workspaceController.sceneDraftData : ({})
                        if (data.name)
                            return String(data.name)
                        return data.draftType === "continuous" ? "未命名连续场景" : "未命名片段式场景"
                    }
                    textFormat: Text.PlainText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: AutoTheme.primaryText
                    elide: Text.ElideRight
                }

                Text {
                    id: draftStatus

                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.saveStatus.text
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 11
                    color: panel.saveStatus.colour
                }
            }

            delegate: AutoSceneLibraryRow {
                width: list.width
                library: panel
                key: model.id
                name: model.name
                nodeType: model.nodeType
                folderKey: model.folderId
                depth: model.depth
                expanded: model.expanded
                orderIndex: model.orderIndex
                deletable: model.deletable
                deleteBlockedReason: model.deleteBlockedReason
            }

            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160; easing.type: Easing.OutCubic }
            }
            remove: Transition {
                NumberAnimation { property: "opacity"; to: 0; duration: 140 }
            }
            displaced: Transition {
                NumberAnimation { properties: "x,y"; duration: 160 }
            }

            ScrollBar.vertical: ScrollBar {}

            NumberAnimation {
                id: scrollBack

                target: list
                property: "contentY"
                duration: 160
                easing.type: Easing.OutCubic
                onFinished: list.bottomMargin = 0
            }

            // A press below the last row ends a rename.
            MouseArea {
                parent: list.contentItem
                z: -1
                y: list.originY
                width: list.width
                height: Math.max(list.contentHeight, list.height)
                onPressed: {
                    mouse.accepted = panel.renamingSceneId !== ""
                    panel.commitOrAbandonRename()
                }
            }

            Column {
                objectName: "sceneLibraryEmpty"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: list.count === 0 && !panel.newSceneDraftShown
                spacing: 8

                AutoIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: panel.trimmedSearch === ""
                    width: 28
                    height: 28
                    source: panel.iconRoot + "scene.svg"
                    color: AutoTheme.mutedText
                }

                Text {
                    objectName: "sceneLibraryEmptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: panel.trimmedSearch !== "" ? "未搜索到结果"
                        : !panel.hasProject ? "等待项目打开"
                        : panel.continuousShown ? "当前没有连续场景，可点击“新建”编排片段式场景"
                                                : "当前没有片段式场景，可点击“新建”创建"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.mutedText
                    wrapMode: Text.Wrap
                }
            }
        }

        AutoActionButton {
            objectName: "exitSceneButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 31
            enabled: panel.sceneSelected && !panel.sceneEditLocked
            text: "退出场景"
            onClicked: panel.exitScene()
        }
    }

    // The light copy of a dragged row that follows the pointer.
    Rectangle {
        id: dragProxy

        property alias text: proxyText.text

        visible: panel.draggedSceneNodeId !== ""
        z: 100
        radius: AutoTheme.smallRadius
        color: AutoTheme.withAlpha(AutoTheme.panelRaised, 0.92)
        border.width: 1
        border.color: AutoTheme.actionBlue
        Drag.active: panel.draggedSceneNodeId !== ""
        Drag.keys: ["trova-auto-scene-node"]
        Drag.hotSpot.x: 24
        Drag.hotSpot.y: panel.dragGrabOffset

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
            var top = list.originY
            var bottom = Math.max(top, list.originY + list.contentHeight - list.height)
            var step = panel.dragPointerY < 28 ? Math.max(-8, top - list.contentY)
                                               : Math.min(8, bottom - list.contentY)
            if (step === 0)
                return
            list.contentY += step
            dragProxy.y += 0.5
            dragProxy.y -= 0.5
        }
    }

    AutoConfirmDialog {
        id: deleteDialog

        objectName: "sceneDeleteDialog"
        title: "删除场景与文件夹"
        preferredWidth: 460
        confirmText: "删除"
        confirmDanger: true
        text: {
            var retained = sceneSelection.retainedFolderSceneCount()
            return "确定执行本次删除？\n\n将删除：" + sceneSelection.finalSceneDeleteKeys().length + " 个场景、"
                   + sceneSelection.selectedFolderDeleteItems().length + " 个文件夹"
                   + (retained > 0 ? "\n将保留并提升到父级：" + retained + " 个场景" : "")
        }
        onConfirmed: panel.confirmDeletion()
        onCancelled: close()
    }

    AutoSceneFolderScopeDialog {
        id: scopeDialog

        objectName: "sceneFolderScopeDialog"
        onScopeChosen: sceneSelection.setFolderDeleteScope(folderKey, scope)
    }

    AutoSceneCopyDialog {
        id: copyDialog

        objectName: "sceneCopyDialog"
        sceneCount: sceneSelection.selectedSceneCopyKeys().length
        folderCount: sceneSelection.selectedFolderCopyKeys().length
        folderSceneCount: sceneSelection.selectedFolderCopySceneCount()
        copy: function(targetFolderKey) {
            if (!panel.workspaceController.duplicateSceneLibraryItems(sceneSelection.selectedSceneCopyKeys(),
                                                                      sceneSelection.selectedFolderCopyKeys(),
                                                                      targetFolderKey))
                return false
            sceneSelection.leaveCopyMode()
            return true
        }
    }

    AutoSceneNameDialog {
        id: newFolderDialog

        objectName: "newSceneFolderDialog"
        title: "新建场景文件夹"
        label: "文件夹名称"
        placeholder: "请输入文件夹名称"
        create: function(name) { return panel.workspaceController.createSceneFolder(name, panel.activeFolderKey) }
    }

    AutoSceneNameDialog {
        id: newSceneDialog

        objectName: "newSceneDialog"
        title: panel.continuousShown ? "新建连续式场景" : "新建片段式场景"
        label: "场景名称"
        placeholder: "请输入场景名称"
        create: function(name) { return panel.beginSceneFromDialog(name) }
    }
}
