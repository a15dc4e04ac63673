import QtQuick 2.15
import "../../components"

// The unsaved-scene gate that actions leaving the scene pass first: an
// unsaved scene stops the action (the controller says why); a draft opened
// without changes is closed first, except for runs and selections. Every
// outcome goes to the controller's record of the gate.
QtObject {
    id: gate

    property QtObject workspaceController
    property QtObject canvasController

    readonly property bool routeDraftUnsaved: !!canvasController && canvasController.routeCreationActive
                                              && canvasController.routeDraftPointCount > 0
    readonly property bool sceneUnsaved: !!workspaceController
                                         && (workspaceController.sceneSaveState === AutoStateWords.sceneNew
                                             || workspaceController.sceneSaveState === AutoStateWords.sceneDirty
                                             || routeDraftUnsaved)

    // Edits the page has not handed to the controller yet are wanted now.
    signal editsWanted()

    function requestAfterSceneSave(action, actionKind) {
        pass("scene", action, actionKind || "")
    }

    function requestAfterProjectSave(action, actionKind) {
        pass("project", action, actionKind || "projectOpen")
    }

    function pass(scope, action, kind) {
        if (!workspaceController)
            return
        var controller = workspaceController
        editsWanted()
        if (sceneUnsaved) {
            controller.reportUnsavedGate("scene", kind, "blocked-toast")
            return
        }
        if (["run", "selectScene", "selectFolder"].indexOf(kind) < 0 && controller.sceneDraftActive
                && !controller.sceneDraftDirty && !routeDraftUnsaved) {
            controller.reportUnsavedGate(scope, kind, "clean-draft-discard-request")
            if (!controller.cancelSceneDraft()) {
                controller.reportUnsavedGate(scope, kind, "clean-draft-discard-failed")
                return
            }
            controller.reportUnsavedGate(scope, kind, "clean-draft-discard-succeeded")
        }
        action()
    }
}
