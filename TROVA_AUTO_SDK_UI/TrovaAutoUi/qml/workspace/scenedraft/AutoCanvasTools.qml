import QtQuick 2.15
import "../../components"

// The canvas tools of scene editing: the participant tools and the route
// level last chosen per kind (for the page's life only), the static
// elements' entries, the tool that goes with the editing panel's tab
// (taken up again after a run), and what the status bar says while a
// route is drawn.
Item {
    id: tools

    property QtObject workspaceController
    property QtObject canvasController
    property bool hasSceneContext: false
    property bool autoActive: false
    property bool sceneEditLocked: false
    property bool routeDraftUnsaved: false
    property bool continuousScene: false
    property bool simulationStartPreparing: false

    // The route level last chosen for each participant kind.
    property string egoCreationLevel: "lane"
    property string motorCreationLevel: "lane"
    property string nonmotorCreationLevel: "lane"
    property string pedestrianCreationLevel: "lane"

    // What the status bar says while a route of the kind is being drawn;
    // signal lamps and triggers are placed with one click and say nothing.
    readonly property var drawingStatusTexts: ({ ego: "正在绘制主车路径", motor: "正在绘制背景机动车路径",
                                                nonmotor: "正在绘制背景非机动车路径",
                                                pedestrian: "正在绘制行人路径", obstacle: "正在绘制障碍物" })
    // Points of a route of a kind that has any are being drawn; Escape
    // drops them.
    readonly property bool drawing: routeDraftUnsaved
                                    && drawingStatusTexts.hasOwnProperty(canvasController.routeDraftKind)
    readonly property string drawingStatusText: drawing ? drawingStatusTexts[canvasController.routeDraftKind] : ""

    function canvasDrafting(kind) {
        return !!canvasController && canvasController.routeCreationActive && canvasController.routeDraftKind === kind
    }

    // The level a participant tool draws at: the level of the new route the
    // canvas is drawing for the kind, else the one last chosen, where the
    // kind may have it.
    function creationLevelForKind(kind) {
        if (canvasDrafting(kind) && canvasController.routeDraftEditingRoutingId <= 0) {
            var drawn = canvasController.routeDraftLevel
            return drawn === "trajectory" || drawn === "link" ? drawn : "lane"
        }
        var allowed = kind === "ego" ? ["link", "lane"] : kind === "pedestrian" ? ["trajectory", "lane"]
                    : kind === "motor" || kind === "nonmotor" ? ["trajectory", "link", "lane"] : ["lane"]
        var remembered = { ego: egoCreationLevel, motor: motorCreationLevel, nonmotor: nonmotorCreationLevel,
                           pedestrian: pedestrianCreationLevel }[kind]
        return allowed.indexOf(remembered) >= 0 ? remembered : "lane"
    }

    // A level chosen in a participant tool's menu is kept only when the
    // controller starts drawing at that level.
    function setCreationLevelForKind(kind, level) {
        var normalized = level === "trajectory" || level === "link" ? level : "lane"
        if (!workspaceController.startParticipantRouteCreation(kind, normalized))
            return false
        if (kind === "ego")
            egoCreationLevel = normalized
        else if (kind === "motor")
            motorCreationLevel = normalized
        else if (kind === "nonmotor")
            nonmotorCreationLevel = normalized
        else if (kind === "pedestrian")
            pedestrianCreationLevel = normalized
        return true
    }

    function startParticipantTool(kind) {
        var controller = workspaceController
        controller.setRightTab("participants")
        controller.setParticipantSubTab(kind)
        if (controller.rightTab === "participants" && controller.participantSubTab === kind)
            controller.startParticipantRouteCreation(kind, creationLevelForKind(kind))
    }

    function activateElementEntry(kind) {
        if (!canvasDrafting(kind))
            workspaceController.activateEditEntry("edit-" + kind)
    }

    // The canvas tool that goes with a participant or element kind; false
    // when there is none to take up.
    function activateCanvasToolForKind(kind) {
        if (!workspaceController || !canvasController || !hasSceneContext)
            return false
        if (kind === "signal")
            return canvasController.signalLampBindingModeActive || workspaceController.activateEditEntry("edit-signal")
        if (canvasDrafting(kind))
            return true
        if (["ego", "motor", "nonmotor", "pedestrian"].indexOf(kind) >= 0)
            return workspaceController.startParticipantRouteCreation(kind, creationLevelForKind(kind))
        return workspaceController.activateEditEntry("edit-" + kind)
    }

    // After a run the tool of the editing panel is taken up again, on the
    // next turn of the event loop.
    function restoreAfterRun() {
        Qt.callLater(function() {
            if (!workspaceController || !canvasController || !hasSceneContext || !autoActive
                    || simulationStartPreparing)
                return
            var controller = workspaceController
            if (controller.simulationState !== AutoStateWords.simIdle || controller.simulationBusy || sceneEditLocked
                    || canvasController.replayActive || continuousScene || !controller.ensureCanvasToolEditSession())
                return
            if (controller.rightTab === "participants")
                activateCanvasToolForKind(controller.participantSubTab)
            else if (controller.rightTab === "elements")
                activateCanvasToolForKind(controller.elementSubTab)
        })
    }

    Connections {
        target: tools.workspaceController
        function onSimulationStateChanged() {
            if (tools.workspaceController.simulationState === AutoStateWords.simIdle
                    && !tools.workspaceController.simulationBusy)
                tools.restoreAfterRun()
        }
        function onSimulationBusyChanged() {
            if (!tools.workspaceController.simulationBusy
                    && tools.workspaceController.simulationState === AutoStateWords.simIdle)
                tools.restoreAfterRun()
        }
        function onActivePlatformChanged() {
            if (tools.workspaceController.activePlatform === AutoStateWords.autoActive)
                tools.restoreAfterRun()
        }
    }
}
