import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../components"
import "../theme"

// The ribbon: five groups of tools, each tool enabled when it has no reason
// to be disabled. A tool shows the text and icon of the page's action of its key, and a click
// triggers that action (AutoWorkspaceActions).
Rectangle {
    id: ribbon

    property Item page
    property QtObject workspaceController
    property QtObject canvasController
    property QtObject actions

    readonly property bool controllerReady: workspaceController !== null
    readonly property var participantLevels: ({
        ego: [{ text: "车道级路径", value: "lane" }, { text: "道路级路径", value: "link" }],
        motor: [{ text: "车道级路径", value: "lane" }, { text: "道路级路径", value: "link" },
                { text: "轨迹级路径", value: "trajectory" }],
        nonmotor: [{ text: "车道级路径", value: "lane" }, { text: "道路级路径", value: "link" },
                   { text: "轨迹级路径", value: "trajectory" }],
        pedestrian: [{ text: "面域级路径", value: "lane" }, { text: "轨迹级路径", value: "trajectory" }]
    })
    readonly property var fragmentTools: ["ego", "motor", "nonmotor", "pedestrian", "trajectoryImport", "signal",
                                          "obstacle", "trigger"]
    readonly property var groups: [
        { title: "文件操作", tools: [
            { key: "newNet", accent: AutoTheme.actionBlue },
            { key: "openNet", accent: AutoTheme.actionBlue },
            { key: "undo", accent: AutoTheme.cyan },
            { key: "redo", accent: AutoTheme.cyan },
            { key: "fit", accent: AutoTheme.cyan }] },
        { title: "场景编辑", tools: [
            { key: "ego", kind: "ego", accent: AutoTheme.egoRouteBlue, split: true },
            { key: "motor", kind: "motor", accent: AutoTheme.motorRouteGreen, split: true },
            { key: "nonmotor", kind: "nonmotor", accent: AutoTheme.nonmotorRouteOrange, split: true },
            { key: "pedestrian", kind: "pedestrian", accent: AutoTheme.pedestrianRoutePurple, split: true },
            { key: "trajectoryImport", accent: AutoTheme.cyan },
            { key: "signal", kind: "signal", accent: AutoTheme.signalThemeYellow },
            { key: "obstacle", kind: "obstacle", accent: AutoTheme.obstacleThemeGray },
            { key: "trigger", kind: "trigger", accent: AutoTheme.triggerThemeRed },
            { key: "saveScene", accent: AutoTheme.successGreen }] },
        { title: "场景仿真", tools: [
            { key: "egoConfig", accent: AutoTheme.egoRouteBlue },
            { key: "modelParameters", accent: AutoTheme.purple },
            { key: "simulationConfig", accent: AutoTheme.cyan },
            { key: "start", accent: AutoTheme.successGreen, split: true },
            { key: "pause", accent: AutoTheme.warningOrange },
            { key: "stop", accent: AutoTheme.dangerRed },
            { key: "speed" }] },
        { title: "场景评价", tools: [
            { key: "evaluationRules", accent: AutoTheme.purple },
            { key: "evaluationData", accent: AutoTheme.purple }] },
        { title: "帮助", tools: [
            { key: "settings", accent: AutoTheme.secondaryText },
            { key: "userManual", accent: AutoTheme.secondaryText },
            { key: "developerManual", accent: AutoTheme.secondaryText },
            { key: "about", accent: AutoTheme.secondaryText }] }
    ]

    // A tool was used, before its action runs.
    signal toolActivated(var tool)

    // Why a tool is disabled, the first rule that applies; "" when enabled.
    function disabledReason(tool) {
        var key = tool.key
        if (!controllerReady)
            return "TROVA DUDA 命令服务尚未就绪。"
        var controller = workspaceController
        var fileBusy = "文件命令处理中，请等待当前操作完成。"
        var noProject = "请先打开真实 .trova 项目。"
        var fragmentTool = fragmentTools.indexOf(key) >= 0
        if (fragmentTool && page.rightPanelSceneType === "continuous")
            return "连续式场景不能使用该片段式场景编辑入口。"
        switch (key) {
        case "saveScene":
            if (controller.fileCommandBusy)
                return fileBusy
            if (!page.hasSceneContext)
                return "请先选择或新建场景。"
            return page.sceneEditLocked ? "仿真开始后不能保存场景，请先结束仿真。" : ""
        case "simulationConfig":
            if (!canvasController)
                return "TROVA DUDA 仿真运行配置服务尚未就绪。"
            return page.hasProject ? "" : noProject
        case "modelParameters":
            return page.hasProject ? "" : noProject
        case "newNet":
        case "openNet":
            if (controller.fileCommandBusy)
                return fileBusy
            if (page.sceneEditLocked)
                return key === "openNet" ? "仿真运行、暂停或停止处理中不能打开路网，请先结束仿真。"
                                         : "仿真运行、暂停或停止处理中不能新建路网，请先结束仿真。"
            return ""
        case "start":
            if (controller.simulationState !== AutoStateWords.simIdle || controller.simulationBusy)
                return "仿真已启动或正在处理中，请先结束当前仿真。"
            if ((canvasController && canvasController.routeCreationActive) || controller.simulationStartEnabled
                    || page.sceneDraftActive)
                return ""
            return page.hasScene ? "当前仿真状态不能启动，请先结束正在处理的命令。" : "请先选择真实片段式场景。"
        case "pause":
            if (controller.simulationPauseEnabled)
                return ""
            return controller.simulationMode === "live" ? "实车仿真不支持暂停。" : "当前没有可暂停或恢复的虚拟仿真。"
        case "stop":
            return controller.simulationStopEnabled ? "" : "当前没有可停止的仿真。"
        case "speed":
            if (!page.hasProject)
                return noProject
            if (page.selectedRunMode !== "preview")
                return "实车仿真固定为 1 倍，不能调整速度。"
            if (controller.simulationBusy
                    || [AutoStateWords.simIdle, AutoStateWords.previewRunning, AutoStateWords.previewPaused]
                       .indexOf(controller.simulationState) < 0)
                return "当前仿真状态不能调整速度。"
            return ""
        case "undo":
        case "redo":
            if (!page.hasProject)
                return noProject
            if ((page.sceneDraftActive && page.sceneDraftDirty) || page.routeDraftUnsaved)
                return "当前修改尚未建立历史检查点，请先完成当前输入或路径绘制。"
            if (page.sceneEditLocked)
                return "仿真运行或停止处理中，不能执行 DUDA 历史命令。"
            if (key === "undo")
                return controller.autoUndoAvailable ? "" : "没有可撤销的 TROVA DUDA 场景编辑。"
            return controller.autoRedoAvailable ? "" : "没有可恢复的 TROVA DUDA 场景编辑。"
        }
        if (fragmentTool) {
            if (page.sceneEditLocked)
                return "仿真运行或停止处理中不能修改场景结构。"
            if (!page.hasScene && !page.sceneDraftActive)
                return "请先选择真实场景。"
            return ""
        }
        if ((key === "fit" || key === "egoConfig" || key === "evaluationData") && !page.hasProject)
            return noProject
        return ""
    }

    function toolActive(tool) {
        if (!controllerReady)
            return false
        var controller = workspaceController
        switch (tool.key) {
        case "pause":
            return controller.simulationState === AutoStateWords.previewPaused
                   || controller.simulationState === AutoStateWords.livePaused
        case "ego":
            return page.hasSceneContext && controller.rightTab === "participants" && controller.participantSubTab === "ego"
        case "motor":
        case "nonmotor":
        case "pedestrian":
            return controller.rightTab === "participants" && controller.participantSubTab === tool.kind
        case "signal":
        case "obstacle":
        case "trigger":
            return controller.rightTab === "elements" && controller.elementSubTab === tool.kind
        }
        return false
    }

    function toolTip(tool, reason) {
        if (tool.key !== "undo" && tool.key !== "redo")
            return ""
        if (reason !== "")
            return reason
        return tool.key === "undo" ? workspaceController.autoUndoLabel : workspaceController.autoRedoLabel
    }

    function closeMenus(exceptParticipants) {
        runMenu.close()
        if (!exceptParticipants)
            participantMenu.close()
    }

    function activate(tool) {
        closeMenus(tool.kind === "ego" || tool.kind === "motor" || tool.kind === "nonmotor"
                   || tool.kind === "pedestrian")
        toolActivated(tool)
        actions.find(tool.key).trigger()
    }

    function runMenuAvailable() {
        return page.hasSceneContext && workspaceController.simulationState === AutoStateWords.simIdle
               && !workspaceController.simulationBusy
    }

    // A click on the arrow (`toggle`) closes the menu it had opened; the
    // menu that pointing at the tool opened a moment before the click stays
    // open, as the user clicked to see it.
    function toggleOff(menu) {
        if (menu.openedByPointing)
            menu.openedByPointing = false
        else
            menu.close()
    }

    // Opens the tool's menu; `toggle` closes it instead when it is open for
    // that tool already.
    function openMenu(tool, item, toggle) {
        if (tool.key === "start") {
            participantMenu.close()
            if (!runMenuAvailable())
                return
            if (toggle && runMenu.visible) {
                toggleOff(runMenu)
                return
            }
            runMenu.openedByPointing = !toggle
            runMenu.openBelow(item)
            return
        }
        runMenu.close()
        if (participantMenu.visible && participantMenu.kind === tool.kind) {
            if (toggle)
                toggleOff(participantMenu)
            return
        }
        participantMenu.close()
        participantMenu.kind = tool.kind
        participantMenu.openedByPointing = !toggle
        participantMenu.openBelow(item)
    }

    color: AutoTheme.ribbon
    height: AutoTheme.ribbonHeight

    Flickable {
        id: strip

        objectName: "ribbonStrip"
        readonly property bool overflowing: groupRow.implicitWidth > ribbon.width - 16
        readonly property real scrollStep: Math.max(280, width * 0.65)

        function scrollBy(delta) {
            contentX = Math.max(0, Math.min(contentWidth - width, contentX + delta))
        }

        anchors.fill: parent
        anchors.leftMargin: overflowing ? 26 : 8
        anchors.rightMargin: overflowing ? 26 : 8
        clip: true
        contentWidth: groupRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        onContentXChanged: ribbon.closeMenus(false)

        ScrollBar.horizontal: ScrollBar {
            height: 4
            policy: strip.overflowing ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Row {
            id: groupRow

            height: strip.height
            spacing: 0

            Repeater {
                model: ribbon.groups

                Row {
                    height: groupRow.height
                    spacing: 0

                    Rectangle {
                        visible: index > 0
                        width: 1
                        height: parent.height - 20
                        anchors.verticalCenter: parent.verticalCenter
                        color: AutoTheme.divider
                    }

                    Column {
                        topPadding: 4
                        leftPadding: 6
                        rightPadding: 6
                        spacing: 2

                        Row {
                            spacing: 2

                            Repeater {
                                model: modelData.tools

                                Loader {
                                    readonly property var tool: modelData

                                    sourceComponent: tool.key === "speed" ? speedControl : toolButton
                                }
                            }
                        }

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.title
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.mutedText
                        }
                    }
                }
            }
        }
    }

    Repeater {
        model: [{ glyph: "‹", step: -1 }, { glyph: "›", step: 1 }]

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: modelData.step < 0 ? 4 : ribbon.width - width - 4
            width: 20
            height: 40
            radius: 4
            visible: strip.overflowing
            color: scrollArea.containsMouse ? AutoTheme.hoverBlue : AutoTheme.panelGlassMuted

            Text {
                anchors.centerIn: parent
                text: modelData.glyph
                font.pixelSize: 18
                color: AutoTheme.primaryText
            }

            MouseArea {
                id: scrollArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: strip.scrollBy(modelData.step * strip.scrollStep)
            }
        }
    }

    Component {
        id: toolButton

        AutoRibbonToolButton {
            id: button

            readonly property var tool: parent.tool
            readonly property QtObject action: ribbon.actions.find(tool.key)

            objectName: "ribbonTool_" + tool.key
            label: action.text
            iconSource: action.icon.source
            accentColor: tool.accent
            split: tool.split === true
            disabledReason: ribbon.disabledReason(tool)
            active: ribbon.toolActive(tool)
            toolTipText: ribbon.controllerReady ? ribbon.toolTip(tool, disabledReason) : ""
            onActivated: ribbon.activate(tool)
            onArrowActivated: ribbon.openMenu(tool, button, true)
            onHoveredChanged: {
                if (!split || !available)
                    return
                if (hovered)
                    ribbon.openMenu(tool, button, false)
                else if (tool.key === "start")
                    runMenu.closeSoon()
                else if (participantMenu.kind === tool.kind)
                    participantMenu.closeSoon()
            }
        }
    }

    // Eight positions, one per speed. Moving the handle with the mouse held
    // only moves it; the speed is set when it is let go, or at once for a
    // click on the track or a key. While it is held the controller's speed
    // does not move it.
    Component {
        id: speedControl

        Column {
            id: speed

            readonly property var tool: parent.tool
            readonly property var multipliers: ribbon.controllerReady ? ribbon.workspaceController.simulationSpeedMultipliers
                                                                      : [1]
            readonly property string disabledReason: ribbon.disabledReason(tool)

            function controllerIndex() {
                if (!ribbon.controllerReady)
                    return 0
                var controller = ribbon.workspaceController
                return Math.max(0, multipliers.indexOf(controller.simulationMode === "live"
                                                       ? 1 : controller.simulationMultiplier))
            }

            function reread() {
                if (!speedSlider.pressed)
                    speedSlider.value = controllerIndex()
            }

            function commit() {
                if (ribbon.controllerReady)
                    ribbon.workspaceController.setSimulationSpeed(multipliers[Math.round(speedSlider.value)])
                speedSlider.value = controllerIndex()
            }

            objectName: "ribbonTool_speed"
            width: 149
            height: AutoTheme.toolButtonHeight
            topPadding: 6
            spacing: 2
            visible: ribbon.page.hasProject
            opacity: disabledReason === "" ? 1 : 0.38
            Component.onCompleted: reread()

            Connections {
                target: ribbon.workspaceController
                function onSimulationControlsChanged() { speed.reread() }
                function onSimulationModeChanged() { speed.reread() }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "仿真速度  " + speed.multipliers[Math.round(speedSlider.value)] + " 倍"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.primaryText
            }

            Slider {
                id: speedSlider

                objectName: "speedSlider"
                width: parent.width
                from: 0
                to: Math.max(0, speed.multipliers.length - 1)
                stepSize: 1
                snapMode: Slider.SnapAlways
                enabled: speed.disabledReason === ""
                onMoved: if (!pressed) speed.commit()
                onPressedChanged: if (!pressed) speed.commit()

                AutoFocusRing {
                    anchors.margins: 0
                    owner: parent
                }
            }
        }
    }

    // A window in resources keeps its own transient parent (see AutoCanvasView).
    resources: [
        AutoRibbonMenu {
            id: runMenu

            objectName: "runModeMenu"
            transientParent: ribbon.page.hostWindow && ribbon.page.hostWindow.transientWindow
                             ? ribbon.page.hostWindow.transientWindow : ribbon.Window.window
            boundary: ribbon.page
            entries: [{ text: "虚拟仿真", value: "preview" }, { text: "实车仿真", value: "live" }]
            currentValue: ribbon.controllerReady ? ribbon.workspaceController.simulationMode : ""
            onChosen: {
                close()
                ribbon.workspaceController.setSimulationMode(value)
            }
        },
        AutoRibbonMenu {
            id: participantMenu

            property string kind: "ego"

            objectName: "participantLevelMenu"
            transientParent: runMenu.transientParent
            boundary: ribbon.page
            entries: ribbon.participantLevels[kind] || []
            currentValue: ribbon.page.canvasTools.creationLevelForKind(kind)
            onChosen: if (ribbon.page.canvasTools.setCreationLevelForKind(kind, value)) close()
        }
    ]
}
