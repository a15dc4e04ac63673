import QtQuick 2.15
import "../../components"

// The scene library's dialogs, each made the first time it is wanted:
// the removal's confirmation, a folder's removal scope, the copy's target
// folder, and the names of a new folder and a new scene.
QtObject {
    id: dialogs

    property Item library
    readonly property QtObject selection: library.selection
    readonly property bool dialogOpen: remove.visible || copy.visible || scope.visible || newFolder.visible
                                       || newScene.visible

    readonly property AutoLazyDialog remove: AutoLazyDialog {
        parentItem: dialogs.library
        component: Component {
            AutoConfirmDialog {
                objectName: "sceneDeleteDialog"
                title: "删除场景与文件夹"
                preferredWidth: 460
                confirmText: "删除"
                confirmDanger: true
                text: {
                    var retained = dialogs.selection.retainedFolderSceneCount()
                    return "确定执行本次删除？\n\n将删除：" + dialogs.selection.finalSceneDeleteKeys().length + " 个场景、"
                           + dialogs.selection.selectedFolderDeleteItems().length + " 个文件夹"
                           + (retained > 0 ? "\n将保留并提升到父级：" + retained + " 个场景" : "")
                }
                onConfirmed: dialogs.library.confirmDeletion()
                onCancelled: close()
            }
        }
    }

    readonly property AutoLazyDialog scope: AutoLazyDialog {
        parentItem: dialogs.library
        component: Component {
            AutoSceneFolderScopeDialog {
                objectName: "sceneFolderScopeDialog"
                onScopeChosen: dialogs.selection.setFolderDeleteScope(folderKey, scope)
            }
        }
    }

    readonly property AutoLazyDialog copy: AutoLazyDialog {
        parentItem: dialogs.library
        component: Component {
            AutoSceneCopyDialog {
                objectName: "sceneCopyDialog"
                workspaceController: dialogs.library.workspaceController
                sceneCount: dialogs.selection.selectedSceneCopyKeys().length
                folderCount: dialogs.selection.selectedFolderCopyKeys().length
                folderSceneCount: dialogs.selection.selectedFolderCopySceneCount()
                copy: function(targetFolderKey) {
                    var selection = dialogs.selection
                    if (!dialogs.library.workspaceController.duplicateSceneLibraryItems(
                                selection.selectedSceneCopyKeys(), selection.selectedFolderCopyKeys(), targetFolderKey))
                        return false
                    selection.leaveCopyMode()
                    return true
                }
            }
        }
    }

    readonly property AutoLazyDialog newFolder: AutoLazyDialog {
        parentItem: dialogs.library
        component: Component {
            AutoSceneNameDialog {
                objectName: "newSceneFolderDialog"
                workspaceController: dialogs.library.workspaceController
                title: "新建场景文件夹"
                label: "文件夹名称"
                placeholder: "请输入文件夹名称"
                create: function(name) {
                    return dialogs.library.workspaceController.createSceneFolder(name, dialogs.library.activeFolderKey)
                }
            }
        }
    }

    readonly property AutoLazyDialog newScene: AutoLazyDialog {
        parentItem: dialogs.library
        component: Component {
            AutoSceneNameDialog {
                objectName: "newSceneDialog"
                workspaceController: dialogs.library.workspaceController
                title: dialogs.library.continuousShown ? "新建连续式场景" : "新建片段式场景"
                label: "场景名称"
                placeholder: "请输入场景名称"
                create: function(name) { return dialogs.library.beginSceneFromDialog(name) }
            }
        }
    }
}
