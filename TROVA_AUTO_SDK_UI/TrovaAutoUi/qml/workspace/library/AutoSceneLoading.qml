import QtQuick 2.15
import "../../components"

// Loading a scene chosen in the scene library: the native canvas steps aside
// behind a still picture, a loading overlay shows for at least 120 ms while
// the controller selects the scene, and once the canvas is back the view is
// fitted to the scene.
Item {
    id: loading

    property QtObject workspaceController
    property QtObject canvasController
    property Item canvasView
    // The page covers the canvas (a load or a dialog).
    property bool canvasCovered: false

    readonly property int sceneSelectionMinimumVisibleMs: 120
    property string pendingSceneSelectionId: ""
    property var pendingSceneSelectionAction: null
    property bool sceneSelectionCanvasPreparing: false
    property bool sceneSelectionLoading: false
    property bool sceneSelectionSucceeded: false
    property real sceneSelectionLoadingStartedAt: 0
    property string pendingSceneFitId: ""
    readonly property bool busy: sceneSelectionCanvasPreparing || sceneSelectionLoading
    readonly property bool simulationActive: !!workspaceController
                                             && (workspaceController.simulationBusy
                                                 || workspaceController.simulationState !== AutoStateWords.simIdle)

    function loadSceneSelection(sceneId, completionAction) {
        if (!sceneId || !workspaceController)
            return
        if (simulationActive) {
            canvasView.showUserMessage("仿真进行中，不能切换场景，请先停止仿真", "warning")
            return
        }
        pendingSceneSelectionId = sceneId
        pendingSceneSelectionAction = completionAction || null
        sceneSelectionSucceeded = false
        stopTimers()
        pendingSceneFitId = ""
        sceneSelectionCanvasPreparing = true
        if (canvasView.nativeCanvasSuppressed)
            beginLoading()
    }

    function beginLoading() {
        if (!sceneSelectionCanvasPreparing)
            return
        sceneSelectionLoadingStartedAt = Date.now()
        sceneSelectionLoading = true
        sceneSelectionCanvasPreparing = false
        dispatchTimer.restart()
    }

    function dispatch() {
        var sceneId = pendingSceneSelectionId
        var action = pendingSceneSelectionAction
        try {
            workspaceController.selectScene(sceneId)
            sceneSelectionSucceeded = workspaceController.selectedSceneId === sceneId
            if (action)
                action()
        } finally {
            pendingSceneSelectionId = ""
            pendingSceneSelectionAction = null
            finishTimer.interval = Math.max(0, sceneSelectionMinimumVisibleMs - (Date.now() - sceneSelectionLoadingStartedAt))
            finishTimer.restart()
        }
    }

    function finish() {
        sceneSelectionLoading = false
        sceneSelectionCanvasPreparing = false
        sceneSelectionLoadingStartedAt = 0
        if (!sceneSelectionSucceeded)
            return
        pendingSceneFitId = workspaceController.selectedSceneId
        fitTimer.restart()
        Qt.callLater(function() { loading.canvasView.showUserMessage("场景加载成功", "success") })
    }

    function fit() {
        if (!pendingSceneFitId)
            return
        if (!workspaceController || pendingSceneFitId !== workspaceController.selectedSceneId) {
            pendingSceneFitId = ""
            return
        }
        // The canvas's report that it is visible again restarts the timer.
        if (canvasCovered || canvasView.nativeCanvasSuppressed)
            return
        var sceneId = pendingSceneFitId
        pendingSceneFitId = ""
        if (canvasController)
            canvasController.fitSelectedSceneInView(sceneId)
    }

    function stopTimers() {
        dispatchTimer.stop()
        finishTimer.stop()
        fitTimer.stop()
    }

    // Another project: nothing pending of the last one stays.
    function reset() {
        stopTimers()
        pendingSceneSelectionId = ""
        pendingSceneSelectionAction = null
        sceneSelectionCanvasPreparing = false
        sceneSelectionLoading = false
        sceneSelectionSucceeded = false
        sceneSelectionLoadingStartedAt = 0
        pendingSceneFitId = ""
    }

    Timer {
        id: dispatchTimer

        interval: 16
        onTriggered: loading.dispatch()
    }

    Timer {
        id: finishTimer

        onTriggered: loading.finish()
    }

    Timer {
        id: fitTimer

        interval: 32
        onTriggered: loading.fit()
    }

    Connections {
        target: loading.canvasView
        // Reported while the page re-evaluates its overlay: acted on once
        // that is done.
        function onNativeCanvasSuppressedChanged() {
            if (loading.canvasView.nativeCanvasSuppressed)
                Qt.callLater(loading.beginLoading)
            else if (loading.pendingSceneFitId)
                fitTimer.restart()
        }
    }

    // A project of the same file name in another folder is another project.
    Connections {
        target: loading.workspaceController
        function onCurrentProjectPathChanged() { loading.reset() }
    }
}
