import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../theme"
import "../components"
import "../canvas"
import "library"
import "messages"
import "panels"
import "project"
import "results"
import "runs"
import "scenedraft"

// The workspace page: the title bar, the ribbon, the scene library and the
// operation log on the left, the canvas in the middle, the editing and
// monitoring panel on the right and the status bar, wired to the page's
// parts: the unsaved-scene gate and the save status, the canvas tools, the
// run and evaluation flows, the close flow, the dialogs, the actions that
// the ribbon and the keys share. It holds no workbench state of its own:
// every state shown is the controllers', and every action is a controller
// call.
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
    property alias operationLogFilter: operationLog.filter

    readonly property alias sceneLibrary: libraryPanel
    readonly property alias ribbon: ribbonBar
    readonly property alias rightPanel: rightPanel
    readonly property alias canvasView: canvasView
    readonly property alias sceneGate: sceneGate
    readonly property alias saveStatus: saveStatus
    readonly property alias canvasTools: canvasTools
    readonly property alias runFlow: runFlow
    readonly property alias evaluationFlow: evaluationFlow
    readonly property alias dialogs: dialogs
    readonly property alias actions: actions

    readonly property bool controllerReady: workspaceController !== null
    readonly property bool autoActive: controllerReady
                                       && workspaceController.activePlatform === AutoStateWords.autoActive
    readonly property bool hasProject: controllerReady && workspaceController.projectState !== AutoStateWords.noProject
    readonly property bool hasScene: controllerReady && workspaceController.sceneState !== AutoStateWords.noScene
    readonly property bool sceneDraftActive: controllerReady && workspaceController.sceneDraftActive
    readonly property bool sceneDraftDirty: controllerReady && workspaceController.sceneDraftDirty
    readonly property bool hasSceneContext: hasScene || sceneDraftActive
    readonly property bool sceneEditLocked: controllerReady && workspaceController.sceneEditLocked
    readonly property bool routeDraftUnsaved: sceneGate.routeDraftUnsaved
    readonly property bool sceneUnsaved: sceneGate.sceneUnsaved
    readonly property string selectedRunMode: controllerReady ? workspaceController.simulationMode : "live"
    readonly property string rightPanelSceneType: {
        if (!controllerReady)
            return "fragment"
        var type = sceneDraftActive ? workspaceController.sceneDraftType : ""
        if (type === "" && hasScene)
            type = workspaceController.currentSceneType
        return type || workspaceController.sceneTypeFilter || "fragment"
    }
    readonly property bool simulationPanelActive: hasScene
                                                  && (workspaceController.rightTab === "monitor"
                                                      || workspaceController.simulationState !== AutoStateWords.simIdle)
    readonly property bool simulationStartPreparing: runFlow.preparing
    readonly property bool dialogOpen: dialogs.dialogOpen || closeFlow.dialogOpen || runFlow.startDialog.visible
                                       || evaluationFlow.dialogOpen || libraryPanel.dialogOpen
    // The native canvas, which lies above every QML item, is covered while
    // a scene loads or a dialog is open.
    readonly property bool canvasOverlayVisible: libraryPanel.loading.busy || dialogOpen || simulationStartPreparing
    readonly property bool textInputFocused: {
        var item = page.Window.activeFocusItem
        return !!item && typeof item.cursorPosition === "number" && typeof item.selectByMouse === "boolean"
    }

    // The shell asks before the application closes.
    function handleCloseRequested() {
        closeFlow.request()
    }

    // What the user has edited and the controller does not hold yet: the
    // number typed into a card field that still has the keys, and the card
    // changes waiting for their turn. A save, and every action that asks
    // whether the scene is unsaved, takes them first.
    function takePendingEdits() {
        var item = page.Window.activeFocusItem
        for (var inside = item; inside; inside = inside.parent) {
            if (inside === rightPanel) {
                if (textInputFocused)
                    item.focus = false
                break
            }
        }
        rightPanel.runPendingChanges()
    }

    function closePopups() {
        ribbonBar.closeMenus(false)
        dialogs.signalBinding.close()
    }

    focus: visible
    Keys.onPressed: {
        if (event.key === Qt.Key_Tab && event.modifiers === Qt.ControlModifier && controllerReady) {
            workspaceController.togglePlatform()
            event.accepted = true
        }
    }
    onVisibleChanged: if (!visible) libraryPanel.rename.commitOrAbandonRename()

    AutoUnsavedSceneGate {
        id: sceneGate

        workspaceController: page.workspaceController
        canvasController: page.canvasController
        onEditsWanted: page.takePendingEdits()
    }

    AutoSceneSaveStatus {
        id: saveStatus

        workspaceController: page.workspaceController
        sceneUnsaved: page.sceneUnsaved
        onEditsWanted: page.takePendingEdits()
    }

    AutoCanvasTools {
        id: canvasTools

        workspaceController: page.workspaceController
        canvasController: page.canvasController
        hasSceneContext: page.hasSceneContext
        autoActive: page.autoActive
        sceneEditLocked: page.sceneEditLocked
        routeDraftUnsaved: page.routeDraftUnsaved
        continuousScene: page.rightPanelSceneType === "continuous"
        simulationStartPreparing: page.simulationStartPreparing
    }

    AutoRunFlow {
        id: runFlow

        workspaceController: page.workspaceController
        sceneGate: sceneGate
        runMode: page.selectedRunMode
        continuousScene: page.rightPanelSceneType === "continuous"
        pageWidth: page.width
        onConfigurationRequested: dialogs.openEgoConfiguration()
        onStartAbandoned: canvasTools.restoreAfterRun()
    }

    AutoEvaluationFlow {
        id: evaluationFlow

        workspaceController: page.workspaceController
        stopPending: runFlow.stopPending
        startPreparing: page.simulationStartPreparing
        pageWidth: page.width
        pageHeight: page.height
    }

    AutoCloseFlow {
        id: closeFlow

        workspaceController: page.workspaceController
        uiBridge: page.uiBridge
        hostWindow: page.hostWindow
        sceneGate: sceneGate
        saveStatus: saveStatus
        onStarted: page.closePopups()
    }

    AutoWorkspaceDialogs {
        id: dialogs

        page: page
        workspaceController: page.workspaceController
        canvasController: page.canvasController
        canvasView: canvasView
        uiBridge: page.uiBridge
        hostWindow: page.hostWindow
        sceneGate: sceneGate
        onSignalControllerBound: rightPanel.elementEditPanel.focusSignalController(controllerId)
        onTrajectoriesImported: {
            rightPanel.activateTab("participants")
            page.workspaceController.setParticipantSubTab(participantTab)
        }
    }

    AutoWorkspaceActions {
        id: actions

        page: page
        workspaceController: page.workspaceController
        canvasController: page.canvasController
        iconRoot: page.iconRoot
    }

    AutoWorkspaceShortcuts {
        page: page
        actions: actions
        uiBridge: page.uiBridge
        textInputFocused: page.textInputFocused
    }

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
        onUpdateIndicatorActivated: dialogs.settings.open()
        centerContent: AutoPlatformSwitch { workspaceController: page.workspaceController }
        trailingContent: AutoThemeSwitch { uiBridge: page.uiBridge }
    }

    AutoWorkspaceRibbon {
        id: ribbonBar

        objectName: "workspaceRibbon"
        anchors.top: titleBar.bottom
        width: parent.width
        page: page
        workspaceController: page.workspaceController
        canvasController: page.canvasController
        actions: actions
        onToolActivated: page.initialGuideDismissed = true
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
                    workspaceController: page.workspaceController
                    canvasController: page.canvasController
                    canvasView: canvasView
                    canvasCovered: page.canvasOverlayVisible
                    sceneGate: sceneGate
                    saveStatus: saveStatus
                    iconRoot: page.iconRoot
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

        AutoCompatibilityCard {
            anchors.centerIn: parent
            visible: !page.autoActive
            width: Math.min(520, parent.width - 48)
            iconRoot: page.iconRoot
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

    AutoLoadingOverlay {
        id: sceneLoadingOverlay

        objectName: "sceneLoadingOverlay"
        anchors.fill: parent
        active: libraryPanel.loading.sceneSelectionLoading
        // A double click on a scene loads it with its first click.
        pointerGraceMs: Qt.styleHints.mouseDoubleClickInterval
        message: "正在加载场景"
        onPointerDoubleClicked: libraryPanel.doubleClickAt(sceneLoadingOverlay, x, y)
    }

    Connections {
        target: page.hostWindow
        ignoreUnknownSignals: true
        function onCloseRequested() { closeFlow.request() }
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
            dialogs.signalBinding.create().openForLamp(signalLampId, globalX, globalY)
        }
        function onCanvasPressed() { dialogs.signalBinding.close() }
        function onBusinessRouteSelected(routingId, participantKind) {
            rightPanel.showCardOf(routingId, participantKind)
        }
    }

    Connections {
        target: page.workspaceController
        function onNetworkDependencyValidationFinished(summary) { dialogs.networkDependency.create().show(summary) }
    }
}
