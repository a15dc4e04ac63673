import QtQuick 2.15
import "../../components"
import "../../theme"

// The scene's save status that the status bar, the draft bar and the
// library show: no scene, edited and not saved, saved from this page after
// an edit, or only viewed. "Saved" speaks of the save just made of the
// scene shown, so choosing another scene or project forgets it.
Item {
    id: status

    property QtObject workspaceController
    // True while the scene, or a route being drawn, has unsaved changes.
    property bool sceneUnsaved: false
    // The scene last saved from the page after it had been edited, and the
    // scene for which that was last judged.
    property string recentlySavedSceneId: ""
    property string judgedSceneId: ""

    readonly property string key: {
        if (!workspaceController || workspaceController.sceneSaveState === AutoStateWords.noScene)
            return "none"
        if (sceneUnsaved)
            return "unsaved"
        if (recentlySavedSceneId !== "" && recentlySavedSceneId === workspaceController.selectedSceneId)
            return "saved"
        return "viewing"
    }
    readonly property string text: ({ none: "未选择场景", unsaved: "已编辑未保存", saved: "已编辑已保存",
                                      viewing: "查看中" })[key]
    readonly property color colour: key === "unsaved" ? AutoTheme.warningOrange
                                  : key === "saved" ? AutoTheme.successGreen : AutoTheme.secondaryText

    // Edits the page has not handed to the controller yet are wanted now.
    signal editsWanted()

    // Saves the scene shown with every edit made; false when the controller
    // did not.
    function save() {
        editsWanted()
        var edited = sceneUnsaved
        if (!workspaceController.saveCurrentScene())
            return false
        recentlySavedSceneId = edited ? workspaceController.selectedSceneId : ""
        return true
    }

    // The scene's changes were thrown away: nothing of it counts as saved.
    function forget() {
        recentlySavedSceneId = ""
        judgedSceneId = ""
    }

    Connections {
        target: status.workspaceController
        function onSelectedSceneChanged() {
            var selected = status.workspaceController.selectedSceneId
            if (selected !== status.judgedSceneId) {
                status.judgedSceneId = selected
                status.recentlySavedSceneId = ""
            }
        }
        function onCurrentProjectNameChanged() { status.recentlySavedSceneId = "" }
    }
}
