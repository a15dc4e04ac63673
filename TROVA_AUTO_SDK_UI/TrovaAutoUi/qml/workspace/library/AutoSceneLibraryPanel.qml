import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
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

    // Raised whenever the library may have changed, for the bindings that
    // ask the controller.
    property int libraryRevision: 0

    readonly property alias selection: sceneSelection
    readonly property alias loading: sceneLoading
    readonly property alias rename: sceneRename
    readonly property alias drag: sceneDrag
    readonly property alias dialogs: libraryDialogs
    readonly property bool dialogOpen: libraryDialogs.dialogOpen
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
                                               && workspaceController.sceneDraftSourceSceneId <= 0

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
            sceneLoading.loadSceneSelection(row.key)
        }, "selectScene")
    }

    function openFolder(row) {
        activeFolderKey = row.key
        workspaceController.selectScene("")
        var item = list.itemAtKey(row.key)
        if (item && item.expanded)
            list.collapseSmoothly(function() { panel.workspaceController.toggleSceneFolder(row.key) })
        else
            workspaceController.toggleSceneFolder(row.key)
    }

    // A double click the page's loading overlay held, at that point of
    // `item`: the row there takes it.
    function doubleClickAt(item, x, y) {
        var row = list.rowAt(item, x, y)
        if (row)
            doubleClickRow(row.rowData, row.deletable)
    }

    function doubleClickRow(row, deletable) {
        if (row.nodeType === "scene" && sceneEditLocked)
            return
        if (sceneSelection.active) {
            clickRow(row, deletable)
            return
        }
        if (row.nodeType === "folder" || row.key === workspaceController.selectedSceneId) {
            sceneRename.beginSceneNodeRename(row.key, row.name, row.nodeType)
            return
        }
        var shownName = row.name
        sceneGate.requestAfterSceneSave(function() {
            // The field opens at once, so that what the user types while
            // the scene loads goes into it; a scene that does not load ends
            // the rename.
            sceneRename.beginSceneNodeRename(row.key, shownName, "scene")
            sceneLoading.loadSceneSelection(row.key, function() {
                if (panel.workspaceController.selectedSceneId !== row.key
                        && sceneRename.renamingSceneId === row.key)
                    sceneRename.clearInlineSceneNodeRename()
            })
        }, "renameScene")
    }

    // The modes and their dialogs.
    function enterSceneDeleteMode() {
        sceneRename.clearInlineSceneNodeRename()
        sceneDrag.clearSceneDragState()
        sceneSelection.enterDeleteMode()
    }

    function enterSceneCopyMode() {
        sceneRename.clearInlineSceneNodeRename()
        sceneDrag.clearSceneDragState()
        sceneSelection.enterCopyMode(activeFolderKey, workspaceController.selectedSceneId)
    }

    function openScopeDialog(folderKey) {
        libraryDialogs.scope.create().openFor(folderKey, workspaceController.sceneFolderDeleteInfo(folderKey),
                                              sceneSelection.folderDeleteSelection[folderKey])
    }

    function confirmDeletion() {
        if (!workspaceController.removeSceneLibraryItems(sceneSelection.selectedSceneDeleteKeys(),
                                                         sceneSelection.selectedFolderDeleteItems()))
            return
        clearActiveFolder()
        sceneSelection.leaveDeleteMode()
        libraryDialogs.remove.close()
    }

    function beginSceneFromDialog(name) {
        if (!workspaceController.beginNewScene(name, activeFolderKey))
            return false
        clearActiveFolder()
        return true
    }

    function switchSceneType(sceneType) {
        if (!sceneRename.commitInlineSceneNodeRename() || workspaceController.sceneTypeFilter === sceneType)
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

    onVisibleChanged: if (!visible) sceneRename.commitOrAbandonRename()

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

    AutoSceneRename {
        id: sceneRename

        workspaceController: panel.workspaceController
    }

    AutoSceneLibraryDialogs {
        id: libraryDialogs

        library: panel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        AutoSceneLibraryHeader {
            Layout.fillWidth: true
            Layout.preferredHeight: 38
            library: panel
        }

        AutoSceneLibraryActionRow {
            Layout.fillWidth: true
            Layout.preferredHeight: 31
            library: panel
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

        AutoSceneLibraryList {
            id: list

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 56
            library: panel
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

    AutoSceneDrag {
        id: sceneDrag

        anchors.fill: parent
        z: 100
        library: panel
        list: list
        workspaceController: panel.workspaceController
        sceneGate: panel.sceneGate
    }
}
