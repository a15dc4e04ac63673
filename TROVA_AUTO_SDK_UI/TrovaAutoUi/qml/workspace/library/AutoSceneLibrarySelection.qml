import QtQuick 2.15

// The copy and delete modes of the scene library: which scenes and folders
// are chosen, and what a removal or a copy of that choice covers. A choice
// is never changed in place: every toggle assigns a new map, so that every
// binding that reads it follows.
QtObject {
    id: selection

    property QtObject workspaceController
    // The folder keys of the current type, in tree order.
    property var folderKeys: []

    property bool deleteMode: false
    // Scene key → true.
    property var sceneDeleteSelection: ({})
    // Folder key → "folderOnly" or "withScenes".
    property var folderDeleteSelection: ({})
    property bool copyMode: false
    property var sceneCopySelection: ({})
    property var folderCopySelection: ({})
    readonly property bool active: deleteMode || copyMode

    function keysOf(map) {
        return Object.keys(map).filter(function(key) { return map[key] === true })
    }

    function folderInfo(folderKey) {
        return workspaceController ? workspaceController.sceneFolderDeleteInfo(folderKey) : ({})
    }

    function listOf(info, name) {
        return info && info[name] ? info[name] : []
    }

    function changed(map, key, value) {
        var copy = Object.assign({}, map)
        if (value === undefined || value === false || value === "")
            delete copy[key]
        else
            copy[key] = value
        return copy
    }

    function setFromKeys(keys, value) {
        var map = {}
        keys.forEach(function(key) { map[key] = value })
        return map
    }

    // Removal.
    function selectedSceneDeleteKeys() {
        return keysOf(sceneDeleteSelection)
    }

    function selectedFolderDeleteItems() {
        return Object.keys(folderDeleteSelection).filter(function(key) {
            var scope = folderDeleteSelection[key]
            return scope === "folderOnly" || scope === "withScenes"
        }).map(function(key) { return { folderKey: key, scope: folderDeleteSelection[key] } })
    }

    function foldersWithScenes() {
        return selectedFolderDeleteItems().filter(function(item) { return item.scope === "withScenes" })
    }

    function sceneIncludedByFolderDelete(sceneKey) {
        return foldersWithScenes().some(function(item) {
            return listOf(folderInfo(item.folderKey), "deletableSceneKeys").indexOf(sceneKey) >= 0
        })
    }

    function finalSceneDeleteKeys() {
        var keys = selectedSceneDeleteKeys()
        foldersWithScenes().forEach(function(item) {
            listOf(folderInfo(item.folderKey), "deletableSceneKeys").forEach(function(key) {
                if (keys.indexOf(key) < 0)
                    keys.push(key)
            })
        })
        return keys
    }

    function sceneDeleteObjectCount() {
        return finalSceneDeleteKeys().length + selectedFolderDeleteItems().length
    }

    // The scenes a removal keeps that change their folder: those lying
    // directly in a folder removed without its scenes. A scene in a
    // sub-folder that stays moves with that sub-folder and keeps its place.
    function retainedFolderSceneCount() {
        var removed = finalSceneDeleteKeys()
        var moving = []
        selectedFolderDeleteItems().forEach(function(item) {
            if (item.scope !== "folderOnly")
                return
            var info = folderInfo(item.folderKey)
            var below = []
            listOf(info, "folderKeysDeepestFirst").forEach(function(key) {
                if (key !== item.folderKey)
                    below = below.concat(listOf(folderInfo(key), "sceneKeys"))
            })
            listOf(info, "sceneKeys").forEach(function(key) {
                if (below.indexOf(key) < 0 && removed.indexOf(key) < 0 && moving.indexOf(key) < 0)
                    moving.push(key)
            })
        })
        return moving.length
    }

    function enterDeleteMode() {
        sceneDeleteSelection = {}
        folderDeleteSelection = {}
        deleteMode = true
    }

    function leaveDeleteMode() {
        deleteMode = false
        sceneDeleteSelection = {}
        folderDeleteSelection = {}
    }

    function allDeletableChosen() {
        var scenes = workspaceController ? workspaceController.deletableSceneKeys() : []
        if (scenes.length === 0 && folderKeys.length === 0)
            return false
        var chosen = sceneDeleteSelection
        return scenes.every(function(key) { return chosen[key] === true || sceneIncludedByFolderDelete(key) })
               && folderKeys.every(function(key) {
                   return folderDeleteSelection[key] === "folderOnly" || folderDeleteSelection[key] === "withScenes"
               })
    }

    function selectAllDeletableScenes() {
        sceneDeleteSelection = setFromKeys(workspaceController ? workspaceController.deletableSceneKeys() : [], true)
        folderDeleteSelection = setFromKeys(folderKeys, "folderOnly")
    }

    function clearDeleteSelection() {
        sceneDeleteSelection = {}
        folderDeleteSelection = {}
    }

    function toggleSceneDeleteSelection(sceneKey) {
        sceneDeleteSelection = changed(sceneDeleteSelection, sceneKey, sceneDeleteSelection[sceneKey] !== true)
    }

    function setFolderDeleteScope(folderKey, scope) {
        folderDeleteSelection = changed(folderDeleteSelection, folderKey, scope)
    }

    // Copying.
    function sceneIncludedByFolderCopy(sceneKey) {
        return keysOf(folderCopySelection).some(function(folderKey) {
            return listOf(folderInfo(folderKey), "sceneKeys").indexOf(sceneKey) >= 0
        })
    }

    function selectedSceneCopyKeys() {
        return keysOf(sceneCopySelection).filter(function(key) { return !sceneIncludedByFolderCopy(key) })
    }

    function selectedFolderCopyKeys() {
        return keysOf(folderCopySelection)
    }

    function sceneCopySelectionCount() {
        return selectedSceneCopyKeys().length + selectedFolderCopyKeys().length
    }

    function selectedFolderCopySceneCount() {
        return selectedFolderCopyKeys().reduce(function(sum, key) {
            return sum + (Number(folderInfo(key).sceneCount) || 0)
        }, 0)
    }

    // Preselects the active folder, else the selected scene.
    function enterCopyMode(folderKey, sceneKey) {
        sceneCopySelection = !folderKey && sceneKey ? setFromKeys([sceneKey], true) : {}
        folderCopySelection = folderKey ? setFromKeys([folderKey], true) : {}
        copyMode = true
    }

    function leaveCopyMode() {
        copyMode = false
        sceneCopySelection = {}
        folderCopySelection = {}
    }

    function allCopyItemsChosen() {
        var scenes = workspaceController ? workspaceController.sceneKeys() : []
        if (scenes.length === 0 && folderKeys.length === 0)
            return false
        return scenes.every(function(key) { return sceneCopySelection[key] === true || sceneIncludedByFolderCopy(key) })
               && folderKeys.every(function(key) { return folderCopySelection[key] === true })
    }

    function selectAllCopyItems() {
        sceneCopySelection = setFromKeys(workspaceController ? workspaceController.sceneKeys() : [], true)
        folderCopySelection = setFromKeys(folderKeys, true)
    }

    function clearCopySelection() {
        sceneCopySelection = {}
        folderCopySelection = {}
    }

    function toggleSceneCopySelection(sceneKey) {
        sceneCopySelection = changed(sceneCopySelection, sceneKey, sceneCopySelection[sceneKey] !== true)
    }

    function toggleSceneFolderCopySelection(folderKey) {
        folderCopySelection = changed(folderCopySelection, folderKey, folderCopySelection[folderKey] !== true)
    }
}
