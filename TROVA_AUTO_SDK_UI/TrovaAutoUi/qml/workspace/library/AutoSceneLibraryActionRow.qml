import QtQuick 2.15
import "../../components"

// The library's action row: "新建场景", "新建文件夹", "复制" and "删除", or
// in the copy and delete modes the choice of all, the way out and the
// confirmation with its count.
Row {
    id: actionRow

    property Item library
    readonly property QtObject selection: library.selection
    readonly property var actions: {
        var revision = library.libraryRevision
        if (selection.deleteMode)
            return [{ key: "selectAll", text: revision >= 0 && selection.allDeletableChosen() ? "取消全选" : "全选" },
                    { key: "cancelDelete", text: "取消" },
                    { key: "confirmDelete", text: "删除（" + selection.sceneDeleteObjectCount() + "）", danger: true }]
        if (selection.copyMode)
            return [{ key: "selectAllCopy", text: revision >= 0 && selection.allCopyItemsChosen() ? "取消全选" : "全选" },
                    { key: "cancelCopy", text: "取消" },
                    { key: "confirmCopy", text: "复制（" + selection.sceneCopySelectionCount() + "）" }]
        return [{ key: "new", text: "新建场景" }, { key: "newFolder", text: "新建文件夹" },
                { key: "duplicate", text: "复制" }, { key: "delete", text: "删除", danger: true }]
    }

    function actionEnabled(action) {
        if (!library.hasProject || library.sceneEditLocked || library.libraryRevision < 0)
            return false
        switch (action) {
        case "selectAll":
            return library.workspaceController.deletableSceneKeys().length > 0 || library.folderKeys.length > 0
        case "selectAllCopy":
            return library.libraryHasItems
        }
        var own = ["cancelDelete", "cancelCopy", "new", "newFolder"].indexOf(action) >= 0
                  || (action === "confirmDelete" && selection.sceneDeleteObjectCount() > 0)
                  || (action === "confirmCopy" && selection.sceneCopySelectionCount() > 0)
                  || ((action === "duplicate" || action === "delete") && library.libraryHasItems)
        var enabled = own || library.sceneSelected || library.activeFolderKey !== ""
        return action === "duplicate" ? enabled && !library.sceneGate.sceneUnsaved : enabled
    }

    function runAction(action) {
        var gate = library.sceneGate
        switch (action) {
        case "new":
            gate.requestAfterSceneSave(function() { actionRow.library.dialogs.newScene.open() }, "")
            break
        case "newFolder":
            gate.requestAfterSceneSave(function() { actionRow.library.dialogs.newFolder.open() }, "newFolder")
            break
        case "duplicate":
            gate.requestAfterSceneSave(function() { actionRow.library.enterSceneCopyMode() }, "duplicate")
            break
        case "delete":
            library.enterSceneDeleteMode()
            break
        case "selectAll":
            if (selection.allDeletableChosen())
                selection.clearDeleteSelection()
            else
                selection.selectAllDeletableScenes()
            break
        case "selectAllCopy":
            if (selection.allCopyItemsChosen())
                selection.clearCopySelection()
            else
                selection.selectAllCopyItems()
            break
        case "cancelDelete":
            selection.leaveDeleteMode()
            break
        case "cancelCopy":
            selection.leaveCopyMode()
            break
        case "confirmDelete":
            library.dialogs.remove.open()
            break
        case "confirmCopy":
            var copy = library.dialogs.copy.create()
            copy.targetOptions = library.currentFolderOptions()
            copy.open()
            break
        }
    }

    spacing: 4

    Repeater {
        model: actionRow.actions

        AutoActionButton {
            objectName: "sceneAction_" + modelData.key
            width: (actionRow.width - 4 * (actionRow.actions.length - 1)) / actionRow.actions.length
            height: 31
            font.pixelSize: 11
            danger: modelData.danger === true
            enabled: actionRow.actionEnabled(modelData.key)
            text: modelData.text
            onClicked: actionRow.runAction(modelData.key)
        }
    }
}
