import QtQuick 2.15
import QtQuick.Controls 2.15
import "../components"

// The page's actions, one list that the ribbon's tools and the keys share:
// each has its key, text and icon and does its work. Whether a ribbon tool
// may be used is the ribbon's rule, shown in the tool's tip; a key has its
// own conditions (AutoWorkspaceShortcuts) and acts through the same
// actions.
QtObject {
    id: actions

    property Item page
    property QtObject workspaceController
    property QtObject canvasController
    property string iconRoot

    readonly property bool previewPaused: !!workspaceController && workspaceController.simulationMode === "preview"
                                          && workspaceController.simulationState === AutoStateWords.previewPaused
    readonly property var all: [newNet, openNet, undo, redo, fit, ego, motor, nonmotor, pedestrian, trajectoryImport,
                                signalLamp, obstacle, trigger, saveScene, egoConfig, modelParameters, simulationConfig,
                                start, pause, stop, evaluationRules, evaluationData, settings, userManual,
                                developerManual, about, save, fullscreen, simulationToggle, cancelDrawing,
                                deleteSelected]

    // The action of the key; null for a key without one.
    function find(key) {
        for (var i = 0; i < all.length; ++i) {
            if (all[i].key === key)
                return all[i]
        }
        return null
    }

    component PageAction: Action {
        property string key
        property string iconName

        icon.source: iconName !== "" ? actions.iconRoot + iconName : ""
    }

    // The file group.
    readonly property PageAction newNet: PageAction {
        key: "newNet"
        text: "新建路网"
        iconName: "new-network.svg"
        onTriggered: {
            var dialogs = actions.page.dialogs
            actions.page.sceneGate.requestAfterProjectSave(function() { dialogs.newNetwork.open() }, "projectNew")
        }
    }
    readonly property PageAction openNet: PageAction {
        key: "openNet"
        text: "打开路网"
        iconName: "open.svg"
        onTriggered: {
            var controller = actions.workspaceController
            actions.page.sceneGate.requestAfterProjectSave(function() { controller.requestFileCommand("openNet") },
                                                           "projectOpen")
        }
    }
    readonly property PageAction undo: PageAction {
        key: "undo"
        text: "撤销"
        iconName: "undo.svg"
        onTriggered: actions.workspaceController.requestAutoHistoryCommand("undo")
    }
    readonly property PageAction redo: PageAction {
        key: "redo"
        text: "恢复"
        iconName: "redo.svg"
        onTriggered: actions.workspaceController.requestAutoHistoryCommand("redo")
    }
    readonly property PageAction fit: PageAction {
        key: "fit"
        text: "全览路网"
        iconName: "fit.svg"
        onTriggered: {
            if (!actions.canvasController.fitNetworkInView())
                actions.page.canvasView.showUserMessage("当前路网没有可全览的道路", "warning")
        }
    }

    // Scene editing.
    readonly property PageAction ego: PageAction {
        key: "ego"
        text: "主车"
        iconName: "vehicle.svg"
        onTriggered: actions.page.canvasTools.startParticipantTool(key)
    }
    readonly property PageAction motor: PageAction {
        key: "motor"
        text: "背景机动车"
        iconName: "vehicle.svg"
        onTriggered: actions.page.canvasTools.startParticipantTool(key)
    }
    readonly property PageAction nonmotor: PageAction {
        key: "nonmotor"
        text: "背景非机动车"
        iconName: "bicycle.svg"
        onTriggered: actions.page.canvasTools.startParticipantTool(key)
    }
    readonly property PageAction pedestrian: PageAction {
        key: "pedestrian"
        text: "背景行人"
        iconName: "pedestrian.svg"
        onTriggered: actions.page.canvasTools.startParticipantTool(key)
    }
    readonly property PageAction trajectoryImport: PageAction {
        key: "trajectoryImport"
        text: "导入轨迹"
        iconName: "trajectory-import.svg"
        onTriggered: actions.page.dialogs.openTrajectoryImport()
    }
    readonly property PageAction signalLamp: PageAction {
        key: "signal"
        text: "信号灯"
        iconName: "traffic-light.svg"
        onTriggered: actions.page.canvasTools.activateElementEntry(key)
    }
    readonly property PageAction obstacle: PageAction {
        key: "obstacle"
        text: "障碍物"
        iconName: "obstacle.svg"
        onTriggered: actions.page.canvasTools.activateElementEntry(key)
    }
    readonly property PageAction trigger: PageAction {
        key: "trigger"
        text: "触发器"
        iconName: "trigger.svg"
        onTriggered: actions.page.canvasTools.activateElementEntry(key)
    }
    readonly property PageAction saveScene: PageAction {
        key: "saveScene"
        text: "保存场景"
        iconName: "save.svg"
        onTriggered: actions.page.saveStatus.save()
    }

    // Runs.
    readonly property PageAction egoConfig: PageAction {
        key: "egoConfig"
        text: "主车配置"
        iconName: "ego-config.svg"
        onTriggered: actions.page.dialogs.openEgoConfiguration()
    }
    readonly property PageAction modelParameters: PageAction {
        key: "modelParameters"
        text: "模型参数"
        iconName: "panel.svg"
        onTriggered: actions.page.dialogs.modelSelector.open()
    }
    readonly property PageAction simulationConfig: PageAction {
        key: "simulationConfig"
        text: "仿真配置"
        iconName: "simulation-config.svg"
        onTriggered: actions.page.dialogs.simulationConfig.open()
    }
    readonly property PageAction start: PageAction {
        key: "start"
        text: "开始仿真"
        iconName: "play.svg"
        onTriggered: actions.page.runFlow.requestStart()
    }
    // A paused preview resumes.
    readonly property PageAction pause: PageAction {
        key: "pause"
        text: actions.previewPaused ? "恢复仿真" : "暂停仿真"
        iconName: actions.previewPaused ? "play.svg" : "pause.svg"
        onTriggered: actions.workspaceController.requestSimulationCommand("pause")
    }
    readonly property PageAction stop: PageAction {
        key: "stop"
        text: "停止仿真"
        iconName: "stop.svg"
        onTriggered: actions.page.runFlow.requestStop()
    }

    // Evaluation and help.
    readonly property PageAction evaluationRules: PageAction {
        key: "evaluationRules"
        text: "评价规则"
        iconName: "evaluation-rules.svg"
        onTriggered: actions.page.dialogs.evaluationRules.open()
    }
    readonly property PageAction evaluationData: PageAction {
        key: "evaluationData"
        text: "评价数据"
        iconName: "evaluation-data.svg"
        onTriggered: actions.page.evaluationFlow.showHistory()
    }
    readonly property PageAction settings: PageAction {
        key: "settings"
        text: "软件配置"
        iconName: "settings.svg"
        onTriggered: actions.page.dialogs.settings.open()
    }
    readonly property PageAction userManual: PageAction {
        key: "userManual"
        text: "用户手册"
        iconName: "manual.svg"
        onTriggered: actions.page.dialogs.openManual(false)
    }
    readonly property PageAction developerManual: PageAction {
        key: "developerManual"
        text: "二次开发手册"
        iconName: "developer-manual.svg"
        onTriggered: actions.page.dialogs.openManual(true)
    }
    readonly property PageAction about: PageAction {
        key: "about"
        text: "关于 DUDA"
        iconName: "about.svg"
        onTriggered: actions.page.dialogs.about.open()
    }

    // The keys' own: Ctrl+S ends a rename in the library first; F toggles
    // full screen; Space pauses or resumes a run under way, else acts as
    // the start tool, or says why that may not be used now; Escape drops the points of a
    // route being drawn; Delete removes the card of the object highlighted
    // on the canvas.
    readonly property PageAction save: PageAction {
        key: "save"
        onTriggered: {
            if (actions.page.sceneLibrary.rename.commitInlineSceneNodeRename())
                actions.saveScene.trigger()
        }
    }
    readonly property PageAction fullscreen: PageAction {
        key: "fullscreen"
        onTriggered: {
            var hostWindow = actions.page.hostWindow
            if (!hostWindow)
                return
            var message = hostWindow.toggleFullScreen() ? "已进入全屏显示，按 F 退出。" : "已退出全屏显示。"
            actions.page.canvasView.showUserMessage(message, "info")
        }
    }
    readonly property PageAction simulationToggle: PageAction {
        key: "simulationToggle"
        onTriggered: {
            if (actions.page.canvasOverlayVisible)
                return
            var state = actions.workspaceController.simulationState
            var mode = actions.page.selectedRunMode
            var previewUnderWay = state === AutoStateWords.previewRunning || state === AutoStateWords.previewPaused
            if ((mode === "preview" && previewUnderWay) || (mode === "live" && state === AutoStateWords.liveRunning)) {
                actions.pause.trigger()
                return
            }
            var refusal = actions.page.ribbon.disabledReason({ key: "start" })
            if (refusal === "")
                actions.start.trigger()
            else
                actions.page.canvasView.showUserMessage(refusal, "warning")
        }
    }
    readonly property PageAction cancelDrawing: PageAction {
        key: "escape"
        onTriggered: {
            if (actions.page.canvasTools.drawing)
                actions.canvasController.cancelCurrentRouteDrawing()
        }
    }
    readonly property PageAction deleteSelected: PageAction {
        key: "deleteSelected"
        onTriggered: {
            var page = actions.page
            if (page.visible && page.hasSceneContext && !page.canvasOverlayVisible && !page.simulationPanelActive)
                page.rightPanel.removeSelectedCard()
        }
    }
}
