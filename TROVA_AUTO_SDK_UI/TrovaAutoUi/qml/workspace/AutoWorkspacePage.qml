import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../theme"
import "../components"
import "../canvas"
import "configuration"
import "egos"
import "flows"
import "help"
import "library"
import "messages"
import "modelparameters"
import "panels"
import "results"
import "runs"
import "scenedraft"
import "signals"
import "trajectories"

// The workspace page: the title bar, the ribbon, the scene library and the
// operation log on the left, the canvas in the middle, the editing and
// monitoring panel on the right and the status bar, with the page's
// shortcuts, the unsaved-scene gate that the panels go through and the
// application's close flow. It holds no workbench state of its own: every
// state shown is the controllers', and every action is a controller call.
Item {
    id: page

    property string productName: "TROVA DUDA"
    property QtObject workspaceController
    property QtObject canvasController
    property bool initialGuideBlankProject: false
    property QtObject updateController
    property QtObject uiBridge
    property QtObject hostWindow
    // What the dialogs read of the page.
    readonly property string appFont: AutoTheme.fontFamily
    readonly property string iconRoot: "qrc:/TrovaAutoUi/qml/assets/icons/"

    property real leftPanelWidth: 330
    property real rightPanelWidth: 520
    property bool leftPanelCollapsed: false
    property bool rightPanelCollapsed: false
    readonly property real collapsedPanelWidth: 14
    // Set by the first ribbon click; until then the canvas shows its
    // first-use guide.
    property bool initialGuideDismissed: false
    // The scene last saved from the page after it had been edited, and the
    // scene for which that was last judged.
    property string recentlySavedSceneId: ""
    property string saveStatusSceneId: ""
    // The route level last chosen for each participant kind.
    property string egoCreationLevel: "lane"
    property string motorCreationLevel: "lane"
    property string nonmotorCreationLevel: "lane"
    property string pedestrianCreationLevel: "lane"
    // A run confirmed in the start dialog that the start timer is about to
    // send, and a stop waiting for its timer so that the waiting dialog
    // shows first.
    property bool simulationStartPreparing: false
    property var pendingSimulationStartAssignments: []
    property bool evaluationStopDispatchPending: false
    // The history dialog is opening by itself on a run's completed evaluation.
    property bool evaluationResultOpening: false
    property alias operationLogFilter: operationLog.filter
    readonly property alias sceneLibrary: libraryPanel
    readonly property alias ribbon: ribbonBar

    readonly property bool controllerReady: workspaceController !== null
    readonly property bool autoActive: controllerReady && workspaceController.activePlatform === AutoStateWords.autoActive
    readonly property bool hasProject: controllerReady && workspaceController.projectState !== AutoStateWords.noProject
    readonly property bool hasScene: controllerReady && workspaceController.sceneState !== AutoStateWords.noScene
    readonly property bool sceneDraftActive: controllerReady && workspaceController.sceneDraftActive
    readonly property bool sceneDraftDirty: controllerReady && workspaceController.sceneDraftDirty
    readonly property bool hasSceneContext: hasScene || sceneDraftActive
    readonly property bool sceneEditLocked: controllerReady && workspaceController.sceneEditLocked
    readonly property bool routeDraftUnsaved: !!canvasController && canvasController.routeCreationActive
                                              && canvasController.routeDraftPointCount > 0
    readonly property bool sceneUnsaved: controllerReady && (workspaceController.sceneSaveState === AutoStateWords.sceneNew
                                                             || workspaceController.sceneSaveState === AutoStateWords.sceneDirty
                                                             || routeDraftUnsaved)
    readonly property string selectedRunMode: controllerReady ? workspaceController.simulationMode : "live"
    readonly property string rightPanelSceneType: {
        if (!controllerReady)
            return "fragment"
        var type = sceneDraftActive ? String(workspaceController.sceneDraftData.draftType || "") : ""
        if (type === "" && hasScene)
            type = workspaceController.currentSceneType
        return type || workspaceController.sceneTypeFilter || "fragment"
    }
    readonly property bool simulationPanelActive: hasScene && (workspaceController.rightTab === "monitor"
                                                               || workspaceController.simulationState !== AutoStateWords.simIdle)
    readonly property bool dialogOpen: softwareSettingsDialog.visible || aboutDialog.visible || manualErrorDialog.visible
                                       || simulationConfigDialog.visible || evaluationRulesDialog.visible
                                       || egoConfigurationDialog.visible
                                       || newNetworkDialog.visible || unsavedCloseDialog.visible
                                       || evaluationCloseDialog.visible || networkDependencyDialog.visible
                                       || simulationStartDialog.visible || evaluationWaitDialog.visible
                                       || evaluationHistoryDialog.visible
                                       || libraryPanel.dialogOpen || trafficFlowDialog.visible
                                       || trajectoryImportDialog.visible
                                       || trafficFlowDialog.compositionEditor.visible
                                       || modelParameterSelectorDialog.visible || modelParameterDialogOpen
    readonly property bool modelParameterDialogOpen: followingModelParameterDialog.visible
                                                     || laneChangeModelParameterDialog.visible
                                                     || pedestrianModelParameterDialog.visible
                                                     || detourModelParameterDialog.visible
    // The native canvas, which lies above every QML item, is covered while
    // a scene loads or a dialog is open.
    readonly property bool canvasOverlayVisible: libraryPanel.loading.busy || dialogOpen || simulationStartPreparing
    readonly property bool textInputFocused: {
        var item = page.Window.activeFocusItem
        return !!item && typeof item.cursorPosition === "number" && typeof item.selectByMouse === "boolean"
    }
    readonly property bool shortcutsEnabled: page.visible && autoActive
    // What the status bar says while a route of the kind is being drawn;
    // signal lamps and triggers are placed with one click and say nothing.
    readonly property var drawingStatusTexts: ({ ego: "正在绘制主车路径", motor: "正在绘制背景机动车路径",
                                                nonmotor: "正在绘制背景非机动车路径", pedestrian: "正在绘制行人路径",
                                                obstacle: "正在绘制障碍物" })

    // Escape drops the points of a route being drawn, of a kind that has any.
    function escapeDrawingActive() {
        return routeDraftUnsaved && drawingStatusTexts.hasOwnProperty(canvasController.routeDraftKind)
    }

    function drawingStatusVisible() {
        return escapeDrawingActive()
    }

    function drawingStatusText() {
        return drawingStatusVisible() ? drawingStatusTexts[canvasController.routeDraftKind] : ""
    }

    function sceneSaveStatusText() {
        if (!controllerReady || workspaceController.sceneSaveState === AutoStateWords.noScene)
            return "未选择场景"
        if (sceneUnsaved)
            return "已编辑未保存"
        if (recentlySavedSceneId !== "" && recentlySavedSceneId === workspaceController.selectedSceneId)
            return "已编辑已保存"
        return "查看中"
    }

    function sceneSaveStatusColor() {
        var text = sceneSaveStatusText()
        return text === "已编辑未保存" ? AutoTheme.warningOrange
             : text === "已编辑已保存" ? AutoTheme.successGreen : AutoTheme.secondaryText
    }

    // The unsaved-scene gate: an unsaved scene stops the action; a draft
    // opened without changes is closed first, except for runs and
    // selections.
    function requestAfterSceneSave(action, actionKind) {
        passUnsavedGate("scene", action, actionKind || "")
    }

    function requestAfterProjectSave(action, actionKind) {
        passUnsavedGate("project", action, actionKind || "projectOpen")
    }

    function passUnsavedGate(scope, action, kind) {
        if (!controllerReady)
            return
        var controller = workspaceController
        if (sceneUnsaved) {
            controller.reportUnsavedGate("scene", kind, "blocked-toast")
            return
        }
        if (["run", "selectScene", "selectFolder"].indexOf(kind) < 0 && sceneDraftActive && !sceneDraftDirty
                && !routeDraftUnsaved) {
            controller.reportUnsavedGate(scope, kind, "clean-draft-discard-request")
            if (!controller.cancelSceneDraft()) {
                controller.reportUnsavedGate(scope, kind, "clean-draft-discard-failed")
                return
            }
            controller.reportUnsavedGate(scope, kind, "clean-draft-discard-succeeded")
        }
        action()
    }

    function saveCurrentSceneFromUi() {
        var edited = sceneUnsaved
        if (!workspaceController.saveCurrentScene())
            return false
        recentlySavedSceneId = edited ? workspaceController.selectedSceneId : ""
        return true
    }

    // The scene's changes were thrown away: nothing of it counts as saved.
    function forgetSavedScene() {
        recentlySavedSceneId = ""
        saveStatusSceneId = ""
    }

    function handleGlobalShortcut(shortcut, source) {
        if (!controllerReady || !autoActive)
            return
        if (uiBridge)
            uiBridge.recordGlobalShortcut(shortcut, source || "qml")
        var controller = workspaceController
        switch (shortcut) {
        case "save":
            if (libraryPanel.commitInlineSceneNodeRename())
                saveCurrentSceneFromUi()
            break
        case "fullscreen":
            if (hostWindow)
                canvasView.showUserMessage(hostWindow.toggleFullScreen() ? "已进入全屏显示，按 F 退出。" : "已退出全屏显示。",
                                           "info")
            break
        case "simulationToggle":
            if (canvasOverlayVisible)
                break
            // A run under way pauses, resumes or is told it cannot; else it
            // is a click on the start tool.
            if ((page.selectedRunMode === "preview" && (controller.simulationState === AutoStateWords.previewRunning
                                                              || controller.simulationState === AutoStateWords.previewPaused))
                    || (page.selectedRunMode === "live" && controller.simulationState === AutoStateWords.liveRunning))
                controller.requestSimulationCommand("pause")
            else if (ribbonBar.disabledReason({ key: "start" }) === "")
                requestSimulationStart()
            break
        case "escape":
            if (escapeDrawingActive())
                canvasController.cancelCurrentRouteDrawing()
            break
        case "deleteSelected":
            deleteSelectedObject()
            break
        }
    }

    // The Delete key removes the card of the object highlighted on the
    // canvas: the shown tab's panel first, then the other one.
    function deleteSelectedObject() {
        if (!page.visible || !hasSceneContext || canvasOverlayVisible || simulationPanelActive)
            return false
        var elementsFirst = workspaceController.rightTab === "elements"
        var first = elementsFirst ? rightPanel.elementEditPanel : rightPanel.participantEditPanel
        var second = elementsFirst ? rightPanel.participantEditPanel : rightPanel.elementEditPanel
        return first.removeSelectedCard() || second.removeSelectedCard()
    }

    // A route picked on the canvas brings its card into view, one turn later
    // when the tab has to change first.
    function showCardOfCanvasObject(routingId, kind) {
        if (!controllerReady || routingId <= 0)
            return
        var controller = workspaceController
        if (kind === "obstacle" || kind === "trigger") {
            if (controller.rightTab !== "elements")
                controller.setRightTab("elements")
            if (controller.elementSubTab !== kind)
                controller.setElementSubTab(kind)
            Qt.callLater(function() { rightPanel.elementEditPanel.focusElementObject(routingId, kind) })
        } else if (["ego", "motor", "nonmotor", "pedestrian"].indexOf(kind) >= 0) {
            if (controller.rightTab !== "participants")
                controller.setRightTab("participants")
            if (controller.participantSubTab !== kind)
                controller.setParticipantSubTab(kind)
            Qt.callLater(function() { rightPanel.participantEditPanel.focusParticipantRouting(routingId) })
        }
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

    function canvasDrafting(kind) {
        return !!canvasController && canvasController.routeCreationActive && canvasController.routeDraftKind === kind
    }

    function activateElementEntry(kind) {
        if (!canvasDrafting(kind))
            workspaceController.activateEditEntry("edit-" + kind)
    }

    // The canvas tool that goes with a participant or element kind; false
    // when there is none to take up.
    function activateCanvasToolForKind(kind) {
        if (!controllerReady || !canvasController || !hasSceneContext)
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
    function restoreCanvasToolAfterSimulation() {
        Qt.callLater(function() {
            if (!controllerReady || !canvasController || !hasSceneContext || !autoActive || simulationStartPreparing)
                return
            var controller = workspaceController
            if (controller.simulationState !== AutoStateWords.simIdle || controller.simulationBusy || sceneEditLocked
                    || canvasController.replayActive || rightPanelSceneType === "continuous"
                    || !controller.ensureCanvasToolEditSession())
                return
            if (controller.rightTab === "participants")
                activateCanvasToolForKind(controller.participantSubTab)
            else if (controller.rightTab === "elements")
                activateCanvasToolForKind(controller.elementSubTab)
        })
    }

    // The start tool: an unsaved scene stops it; else the mode is taken up
    // and the start dialog asks for the vehicles under test.
    function requestSimulationStart() {
        if (!controllerReady)
            return
        var controller = workspaceController
        if (sceneUnsaved) {
            controller.reportUnsavedGate("scene", "run", "blocked-toast")
            return
        }
        if (!controller.setSimulationMode(selectedRunMode))
            return
        if (selectedRunMode === "live")
            controller.refreshExternalCommunicationStatus()
        simulationStartDialog.openWith(controller.liveSimulationEgoAssignmentItems(), selectedRunMode,
                                       rightPanelSceneType === "continuous")
    }

    function openEgoConfiguration() {
        if (workspaceController.activateEditEntry("ego-config"))
            egoConfigurationDialog.open()
    }

    function dispatchSimulationStart(assignments) {
        pendingSimulationStartAssignments = assignments
        simulationStartPreparing = true
        startTimer.restart()
    }

    // A stop whose evaluation follows waits a moment, so that the waiting
    // dialog is drawn before the host finishes the run.
    function requestSimulationStop() {
        if (!workspaceController.evaluationExpectedAfterStop()) {
            workspaceController.requestSimulationCommand("stop")
            return
        }
        if (!evaluationStopDispatchPending)
            evaluationStopDispatchPending = true
        stopTimer.restart()
    }

    function activateRightTab(tab) {
        if (!controllerReady)
            return
        var controller = workspaceController
        if (simulationPanelActive) {
            controller.setRightTab("monitor")
            controller.setMonitorTab(tab)
            return
        }
        if (controller.rightTab !== tab)
            controller.setRightTab(tab)
        if ((tab === "participants" || tab === "elements") && controller.rightTab === tab)
            activateCanvasToolForKind(tab === "participants" ? controller.participantSubTab : controller.elementSubTab)
    }

    function openManual(developer) {
        if (!uiBridge)
            return
        var error = developer ? uiBridge.openDeveloperManual() : uiBridge.openUserManual()
        if (error) {
            manualErrorDialog.manualTitle = developer ? "二次开发手册" : "用户手册"
            manualErrorDialog.errorText = error
            manualErrorDialog.open()
            return
        }
        canvasView.showUserMessage(developer ? "已在系统默认浏览器中打开二次开发手册。"
                                             : "已在系统默认浏览器中打开用户手册。", "success")
    }

    function activateRibbonTool(tool) {
        initialGuideDismissed = true
        var controller = workspaceController
        switch (tool.key) {
        case "newNet":
            requestAfterProjectSave(function() { newNetworkDialog.open() }, "projectNew")
            break
        case "openNet":
            requestAfterProjectSave(function() { controller.requestFileCommand("openNet") }, "projectOpen")
            break
        case "undo":
        case "redo":
            controller.requestAutoHistoryCommand(tool.key)
            break
        case "fit":
            if (!canvasController.fitNetworkInView())
                canvasView.showUserMessage("当前路网没有可全览的道路", "warning")
            break
        case "ego":
        case "motor":
        case "nonmotor":
        case "pedestrian":
            startParticipantTool(tool.kind)
            break
        case "signal":
        case "obstacle":
        case "trigger":
            activateElementEntry(tool.kind)
            break
        case "saveScene":
            saveCurrentSceneFromUi()
            break
        case "simulationConfig":
            simulationConfigDialog.open()
            break
        case "modelParameters":
            modelParameterSelectorDialog.open()
            break
        case "trajectoryImport":
            openTrajectoryImport()
            break
        case "egoConfig":
            openEgoConfiguration()
            break
        case "start":
            requestSimulationStart()
            break
        case "pause":
            controller.requestSimulationCommand("pause")
            break
        case "stop":
            requestSimulationStop()
            break
        case "evaluationRules":
            evaluationRulesDialog.open()
            break
        case "evaluationData":
            evaluationHistoryDialog.automatic = false
            evaluationHistoryDialog.open()
            break
        case "settings":
            softwareSettingsDialog.open()
            break
        case "userManual":
        case "developerManual":
            openManual(tool.key === "developerManual")
            break
        case "about":
            aboutDialog.open()
            break
        }
    }

    function closePopups() {
        ribbonBar.closeMenus(false)
        signalControllerBindingPopup.close()
    }

    // The import wizard over the selected fragment scene, whose draft opens
    // first.
    function openTrajectoryImport() {
        var key = String(workspaceController.selectedSceneId)
        if (key.indexOf("scene:") !== 0) {
            canvasView.showUserMessage("请先选择一个片段式场景", "warning")
            return
        }
        if (!workspaceController.beginEditSelectedScene())
            return
        trajectoryImportDialog.fragmentSceneId = Number(key.substring(6))
        trajectoryImportDialog.openForParticipant("mixed")
    }

    // The flow dialog of a route of the open draft; false when there is none.
    function openTrafficFlowDialog(routingId) {
        return trafficFlowDialog.openForRouting(routingId)
    }

    // The chosen model's values are read first; its dialog opens only when
    // the host gave them.
    function openModelParameterDialog(modelType) {
        if (!workspaceController.requestEditCommand("modelParameter.read", { modelType: modelType }))
            return
        var dialogs = { following: followingModelParameterDialog, laneChange: laneChangeModelParameterDialog,
                        pedestrian: pedestrianModelParameterDialog }
        var dialog = dialogs[modelType] || detourModelParameterDialog
        dialog.loadConfiguration(workspaceController.modelParameterConfig)
    }

    // The shell asks before the application closes: an unsaved scene is
    // saved or discarded first, whatever page is shown, then a pending
    // evaluation may keep it open.
    function handleCloseRequested() {
        closePopups()
        if (sceneUnsaved) {
            workspaceController.reportUnsavedGate("scene", "projectClose", "prompted")
            unsavedCloseDialog.open()
            return
        }
        askEvaluationBeforeClose()
    }

    function askEvaluationBeforeClose() {
        if (uiBridge && uiBridge.evaluationPendingForClose()) {
            evaluationCloseDialog.open()
            return
        }
        if (hostWindow)
            hostWindow.confirmClose()
    }

    focus: visible
    Keys.onPressed: {
        if (event.key === Qt.Key_Tab && event.modifiers === Qt.ControlModifier && controllerReady) {
            workspaceController.togglePlatform()
            event.accepted = true
        }
    }
    onVisibleChanged: if (!visible) libraryPanel.commitOrAbandonRename()

    Rectangle {
        anchors.fill: parent
        color: AutoTheme.background
    }

    AutoWindowTitleBar {
        id: titleBar

        objectName: "workspaceTitleBar"
        width: parent.width
        productName: page.productName
        subtitle: "Autonomous Driving Simulation"
        brandSize: 36
        productFontSize: 21
        hostWindow: page.hostWindow
        updateController: page.updateController
        onUpdateIndicatorActivated: softwareSettingsDialog.open()

        centerContent: Rectangle {
            width: 202
            height: 34
            radius: 17
            color: AutoTheme.panelGlassMuted
            border.width: 1
            border.color: AutoTheme.panelBorderSoft

            Row {
                anchors.fill: parent
                anchors.margins: 2

                Repeater {
                    model: [{ text: "CORVEX", value: AutoStateWords.corvexCompatActive }, { text: "TROVA DUDA", value: AutoStateWords.autoActive }]

                    Rectangle {
                        readonly property bool current: page.controllerReady
                                                        && page.workspaceController.activePlatform === modelData.value

                        objectName: "platformSwitch_" + modelData.value
                        width: parent.width / 2
                        height: parent.height
                        radius: height / 2
                        color: current ? AutoTheme.actionBlue : platformArea.containsMouse ? AutoTheme.hoverBlue
                                                                                           : "transparent"

                        Text {
                            anchors.centerIn: parent
                            text: modelData.text
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: parent.current
                            color: parent.current ? "#ffffff" : AutoTheme.secondaryText
                        }

                        MouseArea {
                            id: platformArea

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: if (page.controllerReady) page.workspaceController.setActivePlatform(modelData.value)
                        }
                    }
                }
            }
        }

        trailingContent: Rectangle {
            objectName: "themeSwitch"
            width: 74
            height: 30
            radius: AutoTheme.smallRadius
            color: themeArea.containsMouse ? AutoTheme.hoverBlue : AutoTheme.panelGlassMuted
            border.width: 1
            border.color: AutoTheme.panelBorderSoft

            Text {
                anchors.centerIn: parent
                text: AutoTheme.lightMode ? "☾ 深色" : "☀ 浅色"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.primaryText
            }

            MouseArea {
                id: themeArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: if (page.uiBridge) page.uiBridge.lightTheme = !page.uiBridge.lightTheme
            }

            AutoToolTip {
                visible: themeArea.containsMouse
                placeBelow: true
                text: AutoTheme.lightMode ? "切换为深色主题" : "切换为浅色主题"
            }
        }
    }

    AutoWorkspaceRibbon {
        id: ribbonBar

        objectName: "workspaceRibbon"
        anchors.top: titleBar.bottom
        width: parent.width
        page: page
        workspaceController: page.workspaceController
        canvasController: page.canvasController
        iconRoot: page.iconRoot
        onToolActivated: page.activateRibbonTool(tool)
    }

    Item {
        id: body

        anchors.top: ribbonBar.bottom
        anchors.bottom: statusBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: AutoTheme.panelGap

        // The left column: the scene library over the operation log.
        Rectangle {
            id: leftPanel

            visible: page.autoActive
            width: page.leftPanelCollapsed ? page.collapsedPanelWidth : page.leftPanelWidth
            height: parent.height
            radius: AutoTheme.panelRadius
            color: AutoTheme.panel
            border.width: 1
            border.color: AutoTheme.panelBorder

            SplitView {
                anchors.fill: parent
                anchors.margins: 10
                anchors.rightMargin: 16
                orientation: Qt.Vertical
                visible: !page.leftPanelCollapsed
                handle: Rectangle {
                    implicitHeight: 9
                    color: "transparent"

                    Rectangle {
                        anchors.centerIn: parent
                        width: 36
                        height: 3
                        radius: 1.5
                        color: parent.SplitHandle.pressed || parent.SplitHandle.hovered ? AutoTheme.actionBlue
                                                                                        : AutoTheme.divider
                    }
                }

                AutoSceneLibraryPanel {
                    id: libraryPanel

                    objectName: "sceneLibraryPanel"
                    SplitView.fillHeight: true
                    SplitView.minimumHeight: 38 + 31 + 31 + 56 + 31 + 4 * 6
                    page: page
                    workspaceController: page.workspaceController
                    canvasController: page.canvasController
                    canvasView: canvasView
                    canvasCovered: page.canvasOverlayVisible
                }

                AutoOperationLogPanel {
                    id: operationLog

                    objectName: "operationLogPanel"
                    SplitView.preferredHeight: 180
                    SplitView.minimumHeight: 80
                    workspaceController: page.workspaceController
                }
            }

            AutoPanelToggle {
                objectName: "leftPanelToggle"
                anchors.right: parent.right
                pointsLeft: !page.leftPanelCollapsed
                onToggled: page.leftPanelCollapsed = !page.leftPanelCollapsed
            }
        }

        AutoCanvasView {
            id: canvasView

            visible: page.visible && page.autoActive
            x: leftPanel.width + AutoTheme.panelGap
            width: Math.max(0, parent.width - leftPanel.width - rightPanel.width - 2 * AutoTheme.panelGap)
            height: parent.height
            canvasController: page.canvasController
            workspaceController: page.workspaceController
            hostWindow: page.hostWindow
            iconRoot: page.iconRoot
            nativeCanvasBlocked: page.canvasOverlayVisible
            operationGuideVisible: true
            initialGuideVisible: !page.initialGuideDismissed && page.autoActive
            initialGuideBlankProject: page.initialGuideBlankProject
            hasSceneContext: page.hasSceneContext
        }

        AutoWorkspaceRightPanel {
            id: rightPanel

            objectName: "workspaceRightPanel"
            visible: page.autoActive
            anchors.right: parent.right
            width: page.rightPanelCollapsed ? page.collapsedPanelWidth : page.rightPanelWidth
            height: parent.height
            page: page
            workspaceController: page.workspaceController
            contentVisible: !page.rightPanelCollapsed

            AutoPanelToggle {
                objectName: "rightPanelToggle"
                anchors.left: parent.left
                pointsLeft: page.rightPanelCollapsed
                onToggled: page.rightPanelCollapsed = !page.rightPanelCollapsed
            }
        }

        // The simulator's own window is in front.
        Rectangle {
            objectName: "compatibilityCard"
            anchors.centerIn: parent
            visible: !page.autoActive
            width: Math.min(520, parent.width - 48)
            height: compatColumn.implicitHeight + 48
            radius: AutoTheme.panelRadius
            color: AutoTheme.panel
            border.width: 1
            border.color: AutoTheme.panelBorder

            Column {
                id: compatColumn

                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12

                AutoIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 40
                    source: page.iconRoot + "compat.svg"
                    color: AutoTheme.cyan
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "CORVEX 兼容窗口"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                    color: AutoTheme.primaryText
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "已切换到 CORVEX。可使用返回条或 Ctrl+Tab 回到 TROVA DUDA；当前路网和仿真状态会保持不变。"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    color: AutoTheme.secondaryText
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    AutoWorkspaceStatusBar {
        id: statusBar

        objectName: "workspaceStatusBar"
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.autoActive
        height: visible ? AutoTheme.statusBarHeight : 0
        page: page
        workspaceController: page.workspaceController
        canvasController: page.canvasController
    }

    AutoLoadingOverlay {
        objectName: "fileCommandOverlay"
        anchors.fill: parent
        active: page.controllerReady && page.workspaceController.fileCommandBusy
                && page.workspaceController.fileCommandBusyText !== ""
        message: "正在打开路网"
    }

    AutoLoadingOverlay {
        objectName: "simulationStartOverlay"
        anchors.fill: parent
        z: 100
        active: page.simulationStartPreparing
        message: "正在准备启动仿真"
    }

    Timer {
        id: startTimer

        interval: 50
        onTriggered: {
            var assignments = page.pendingSimulationStartAssignments
            page.pendingSimulationStartAssignments = []
            if (!page.controllerReady || !page.workspaceController.startLiveSimulation(assignments))
                page.simulationStartPreparing = false
        }
    }

    Timer {
        id: stopTimer

        interval: 16
        onTriggered: {
            page.evaluationStopDispatchPending = false
            if (page.controllerReady)
                page.workspaceController.requestSimulationCommand("stop")
        }
    }

    AutoLoadingOverlay {
        objectName: "sceneLoadingOverlay"
        anchors.fill: parent
        active: libraryPanel.loading.sceneSelectionLoading
        message: "正在加载场景"
    }

    Shortcut {
        sequences: [StandardKey.Save]
        context: Qt.WindowShortcut
        enabled: page.shortcutsEnabled && !page.canvasOverlayVisible
        onActivated: page.handleGlobalShortcut("save", "qml")
    }

    Shortcut {
        sequence: "F"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: page.shortcutsEnabled && !page.canvasOverlayVisible && !page.textInputFocused
        onActivated: page.handleGlobalShortcut("fullscreen", "qml")
    }

    Shortcut {
        sequence: "Space"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: page.shortcutsEnabled && !page.canvasOverlayVisible && !page.textInputFocused
        onActivated: page.handleGlobalShortcut("simulationToggle", "qml")
    }

    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: page.shortcutsEnabled && page.escapeDrawingActive() && !page.textInputFocused
        onActivated: page.handleGlobalShortcut("escape", "qml")
    }

    Shortcut {
        sequences: [StandardKey.Delete]
        context: Qt.WindowShortcut
        autoRepeat: false
        enabled: page.shortcutsEnabled && !page.canvasOverlayVisible && !page.textInputFocused
        onActivated: page.handleGlobalShortcut("deleteSelected", "qml")
    }

    Connections {
        target: page.uiBridge
        ignoreUnknownSignals: true
        function onGlobalShortcutRequested(shortcut) { page.handleGlobalShortcut(shortcut, "nativeCanvas") }
    }

    Connections {
        target: page.hostWindow
        ignoreUnknownSignals: true
        function onCloseRequested() { page.handleCloseRequested() }
        function onActiveChanged() {
            if (!page.hostWindow.active)
                page.closePopups()
        }
        function onVisibilityChanged() {
            if (page.hostWindow.visibility === AutoStateWords.windowHidden
                    || page.hostWindow.visibility === AutoStateWords.windowMinimized)
                page.closePopups()
        }
    }

    Connections {
        target: page.canvasController
        ignoreUnknownSignals: true
        function onSignalLampContextRequested(signalLampId, globalX, globalY) {
            signalControllerBindingPopup.openForLamp(signalLampId, globalX, globalY)
        }
        function onCanvasPressed() { signalControllerBindingPopup.close() }
        function onBusinessRouteSelected(routingId, participantKind) {
            page.showCardOfCanvasObject(routingId, participantKind)
        }
    }

    Connections {
        target: page.workspaceController
        function onNetworkDependencyValidationFinished(summary) { networkDependencyDialog.show(summary) }
        function onEvaluationCalculatingChanged() {
            if (!page.workspaceController.evaluationCalculating)
                evaluationCloseDialog.close()
        }
        function onEvaluationCompleted() {
            page.evaluationResultOpening = true
            if (evaluationHistoryDialog.visible) {
                page.evaluationResultOpening = false
                return
            }
            evaluationHistoryDialog.automatic = true
            evaluationHistoryDialog.open()
        }
        // "已编辑已保存" speaks of the save just made of the scene shown.
        function onSelectedSceneChanged() {
            var selected = page.workspaceController.selectedSceneId
            if (selected !== page.saveStatusSceneId) {
                page.saveStatusSceneId = selected
                page.recentlySavedSceneId = ""
            }
        }
        function onCurrentProjectNameChanged() {
            page.recentlySavedSceneId = ""
            startTimer.stop()
            page.pendingSimulationStartAssignments = []
            page.simulationStartPreparing = false
        }
        function onSimulationStartConfirmed() { page.simulationStartPreparing = false }
        function onSimulationStateChanged() {
            if (page.workspaceController.simulationState === AutoStateWords.simIdle && !page.workspaceController.simulationBusy)
                page.restoreCanvasToolAfterSimulation()
        }
        function onSimulationBusyChanged() {
            if (page.workspaceController.simulationBusy)
                return
            page.simulationStartPreparing = false
            if (page.workspaceController.simulationState === AutoStateWords.simIdle)
                page.restoreCanvasToolAfterSimulation()
        }
        function onActivePlatformChanged() {
            if (page.autoActive)
                page.restoreCanvasToolAfterSimulation()
        }
    }

    AutoSettingsDialog {
        id: softwareSettingsDialog

        objectName: "softwareSettingsDialog"
        host: page
        workspaceController: page.workspaceController
        canvasView: canvasView
        trovaAutoUiBridge: page.uiBridge
    }

    AutoAboutDialog {
        id: aboutDialog

        objectName: "aboutDialog"
        host: page
        canvasView: canvasView
        trovaAutoUiBridge: page.uiBridge
        resizable: false
    }

    AutoManualErrorDialog {
        id: manualErrorDialog

        objectName: "manualErrorDialog"
        host: page
    }

    AutoEgoConfigurationDialog {
        id: egoConfigurationDialog

        objectName: "egoConfigurationDialog"
        workspaceController: page.workspaceController
        trovaAutoUiBridge: page.uiBridge
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoSimulationConfigDialog {
        id: simulationConfigDialog

        objectName: "simulationConfigDialog"
        workspaceController: page.workspaceController
        canvasController: page.canvasController
        canvasView: canvasView
        pageWidth: page.width
        pageHeight: page.height
        screenRefreshRate: page.hostWindow && page.hostWindow.screenRefreshRate !== undefined
                           ? page.hostWindow.screenRefreshRate : 60
    }

    AutoSimulationStartDialog {
        id: simulationStartDialog

        objectName: "simulationStartDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        onStartRequested: page.dispatchSimulationStart(assignments)
        onClosedWithoutStart: page.restoreCanvasToolAfterSimulation()
        onConfigurationRequested: page.openEgoConfiguration()
    }

    AutoEvaluationWaitDialog {
        id: evaluationWaitDialog

        objectName: "evaluationWaitDialog"
        visible: (page.evaluationStopDispatchPending || page.evaluationResultOpening || (page.controllerReady
                                                         && page.workspaceController.evaluationCalculating
                                                         && page.workspaceController.simulationState === AutoStateWords.simIdle))
                 && !page.simulationStartPreparing
    }

    AutoEvaluationHistoryDialog {
        id: evaluationHistoryDialog

        objectName: "evaluationHistoryDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        pageHeight: page.height
        onOpeningFinished: page.evaluationResultOpening = false
    }

    AutoEvaluationRulesDialog {
        id: evaluationRulesDialog

        objectName: "evaluationRulesDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoTrajectoryImportDialog {
        id: trajectoryImportDialog

        objectName: "trajectoryImportDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        pageHeight: page.height
        onImported: {
            page.activateRightTab("participants")
            workspaceController.setParticipantSubTab(participantTab)
        }
    }

    AutoTrafficFlowDialog {
        id: trafficFlowDialog

        objectName: "trafficFlowDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoModelSelectorDialog {
        id: modelParameterSelectorDialog

        objectName: "modelParameterSelectorDialog"
        pageWidth: page.width
        pageHeight: page.height
        onModelChosen: Qt.callLater(page.openModelParameterDialog, modelType)
    }

    AutoModelParameterDialog {
        id: followingModelParameterDialog

        objectName: "followingModelParameterDialog"
        workspaceController: page.workspaceController
        parameterType: "following"
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoModelParameterDialog {
        id: laneChangeModelParameterDialog

        objectName: "laneChangeModelParameterDialog"
        workspaceController: page.workspaceController
        parameterType: "laneChange"
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoModelParameterDialog {
        id: pedestrianModelParameterDialog

        objectName: "pedestrianModelParameterDialog"
        workspaceController: page.workspaceController
        parameterType: "pedestrian"
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoModelParameterDialog {
        id: detourModelParameterDialog

        objectName: "detourModelParameterDialog"
        workspaceController: page.workspaceController
        parameterType: "detour"
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoSignalLampBindingWindow {
        id: signalControllerBindingPopup

        objectName: "signalControllerBindingPopup"
        workspaceController: page.workspaceController
        transientParent: page.Window.window
        onControllerBound: rightPanel.elementEditPanel.focusSignalController(controllerId)
    }

    AutoNetworkDependencyDialog {
        id: networkDependencyDialog

        objectName: "networkDependencyDialog"
        workspaceController: page.workspaceController
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoConfirmDialog {
        id: newNetworkDialog

        objectName: "newNetworkDialog"
        title: "新建路网"
        text: "即将跳转到 CORVEX 界面新建路网。"
        preferredWidth: 360
        confirmText: "确认新建"
        onCancelled: close()
        // The simulator's window is in front before the network is made.
        onConfirmed: {
            close()
            var controller = page.workspaceController
            Qt.callLater(function() {
                controller.setActivePlatform(AutoStateWords.corvexCompatActive)
                if (controller.activePlatform === AutoStateWords.corvexCompatActive)
                    Qt.callLater(function() { controller.requestFileCommand("newNet") })
            })
        }
    }

    AutoConfirmDialog {
        id: unsavedCloseDialog

        objectName: "unsavedCloseDialog"
        title: "场景未保存"
        heading: "当前场景包含未保存的修改"
        text: "关闭软件前是否保存当前场景？"
        cancelText: "不保存并关闭"
        confirmText: "保存并关闭"
        onConfirmed: {
            if (!page.saveCurrentSceneFromUi())
                return
            page.workspaceController.reportUnsavedGate("scene", "projectClose", "saved")
            close()
            page.askEvaluationBeforeClose()
        }
        onCancelled: {
            if (!page.workspaceController.discardCurrentSceneChanges())
                return
            page.forgetSavedScene()
            page.workspaceController.reportUnsavedGate("scene", "projectClose", "discarded")
            close()
            page.askEvaluationBeforeClose()
        }
    }

    AutoConfirmDialog {
        id: evaluationCloseDialog

        objectName: "evaluationCloseDialog"
        title: "评价结果尚未完成"
        heading: "仿真评价结果仍在计算"
        text: "现在关闭软件可能无法生成本次评价结果，是否仍要关闭？"
        cancelText: "继续等待"
        confirmText: "关闭软件"
        confirmDanger: true
        onCancelled: close()
        onConfirmed: {
            close()
            if (page.hostWindow)
                page.hostWindow.confirmClose()
        }
    }
}
