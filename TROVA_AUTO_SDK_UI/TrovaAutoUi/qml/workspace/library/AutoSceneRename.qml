import QtQuick 2.15

// The inline rename of a library row: the row renamed, the name typed and
// the name it had. A rename the controller refuses stays open with the
// name typed; one that does not change the name sends nothing.
QtObject {
    id: rename

    property QtObject workspaceController

    property string renamingSceneId: ""
    property string renamingSceneName: ""
    property string renamingSceneOriginalName: ""
    property string renamingSceneNodeType: ""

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

    // True when no rename is left open.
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
        var done = nodeType === "folder" ? workspaceController.renameSceneFolder(key, text)
                                         : workspaceController.renameScene(key, text)
        if (done) {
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
}
