import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "../cards"
import "../continuous"
import "../egos"
import "../runs"
import "../scenedraft"

// The right panel: scene editing, or the run's monitors while a run is on
// (AutoRunMonitorPanel), with its tab bar, and under scene editing the
// category bar, the cards of the participants or static elements and the
// scene draft's bar. Without a scene it shows why it is empty.
Rectangle {
    id: panel

    property Item page
    property QtObject workspaceController
    // False while the panel is folded to its edge.
    property bool contentVisible: true

    readonly property bool controllerReady: workspaceController !== null
    readonly property var tabs: {
        if (page.simulationPanelActive)
            return [{ key: "metrics", text: "总体状态", icon: "monitor.svg" },
                    { key: "vehicles", text: "单车数据", icon: "panel.svg" }]
        if (page.rightPanelSceneType === "continuous")
            return []
        return [{ key: "participants", text: "参与者" }, { key: "elements", text: "静态元素" }]
    }
    readonly property alias participantEditPanel: participantEditPanel
    readonly property alias elementEditPanel: elementEditPanel
    readonly property bool changesPending: participantEditPanel.changesPending || elementEditPanel.changesPending
    readonly property bool editListShown: controllerReady && page.hasSceneContext && !page.simulationPanelActive
                                          && page.rightPanelSceneType !== "continuous"
                                          && (workspaceController.rightTab === "participants"
                                              || workspaceController.rightTab === "elements")
    readonly property bool continuousEditorShown: controllerReady && page.hasSceneContext
                                                  && page.rightPanelSceneType === "continuous"
                                                  && !page.simulationPanelActive
    readonly property string emptyReason: !controllerReady ? "TROVA DUDA 命令服务尚未就绪。"
                                        : page.simulationPanelActive ? workspaceController.simulationStatusText
                                        : !page.hasProject ? "请先打开真实 .trova 项目。"
                                        : !page.hasSceneContext ? "请先选择真实场景。" : ""

    function tabCurrent(key) {
        if (!controllerReady)
            return false
        return key === (page.simulationPanelActive ? workspaceController.monitorTab : workspaceController.rightTab)
    }

    // A tab of the editing panel takes up its canvas tool; while a run is
    // shown the tab is the monitor's.
    function activateTab(tab) {
        if (!controllerReady)
            return
        var controller = workspaceController
        if (page.simulationPanelActive) {
            controller.setRightTab("monitor")
            controller.setMonitorTab(tab)
            return
        }
        if (controller.rightTab !== tab)
            controller.setRightTab(tab)
        if ((tab === "participants" || tab === "elements") && controller.rightTab === tab)
            page.canvasTools.activateCanvasToolForKind(tab === "participants" ? controller.participantSubTab
                                                                              : controller.elementSubTab)
    }

    // The card of the object highlighted on the canvas goes: the shown
    // tab's panel first, then the other one. False when there was none.
    function removeSelectedCard() {
        var elementsFirst = workspaceController.rightTab === "elements"
        var first = elementsFirst ? elementEditPanel : participantEditPanel
        var second = elementsFirst ? participantEditPanel : elementEditPanel
        return first.removeSelectedCard() || second.removeSelectedCard()
    }

    // Card changes still waiting for their turn run now.
    function runPendingChanges() {
        participantEditPanel.runPendingChanges()
        elementEditPanel.runPendingChanges()
    }

    // A route picked on the canvas brings its card into view, one turn later
    // when the tab has to change first.
    function showCardOf(routingId, kind) {
        if (!controllerReady || routingId <= 0)
            return
        var controller = workspaceController
        if (kind === "obstacle" || kind === "trigger") {
            if (controller.rightTab !== "elements")
                controller.setRightTab("elements")
            if (controller.elementSubTab !== kind)
                controller.setElementSubTab(kind)
            Qt.callLater(function() { elementEditPanel.focusElementObject(routingId, kind) })
        } else if (["ego", "motor", "nonmotor", "pedestrian"].indexOf(kind) >= 0) {
            if (controller.rightTab !== "participants")
                controller.setRightTab("participants")
            if (controller.participantSubTab !== kind)
                controller.setParticipantSubTab(kind)
            Qt.callLater(function() { participantEditPanel.focusParticipantRouting(routingId) })
        }
    }

    radius: AutoTheme.panelRadius
    color: AutoTheme.panel
    border.width: 1
    border.color: AutoTheme.panelBorder

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 18
        spacing: 10
        visible: panel.contentVisible

        Text {
            text: panel.page.simulationPanelActive ? "仿真监控" : "场景编辑"
            font.family: AutoTheme.fontFamily
            font.pixelSize: AutoTheme.panelTitleFontSize
            font.bold: true
            color: AutoTheme.primaryText
        }

        Row {
            Layout.fillWidth: true
            visible: panel.tabs.length > 0
            spacing: 4

            Repeater {
                model: panel.tabs

                AutoActionButton {
                    objectName: "rightTab_" + modelData.key
                    width: (panel.width - 30 - 4 * (panel.tabs.length - 1)) / panel.tabs.length
                    primary: panel.tabCurrent(modelData.key)
                    enabled: panel.controllerReady
                    text: modelData.text
                    iconName: modelData.icon || ""
                    onClicked: panel.activateTab(modelData.key)
                }
            }
        }

        AutoContinuousProgress {
            objectName: "continuousProgress"
            Layout.fillWidth: true
            visible: panel.page.simulationPanelActive && panel.controllerReady
                     && Number(panel.workspaceController.continuousRuntimeData.sceneId || 0) > 0
            runtime: panel.controllerReady ? panel.workspaceController.continuousRuntimeData : ({})
        }

        AutoEgoCommunicationTable {
            objectName: "egoCommunicationTable"
            Layout.fillWidth: true
            visible: panel.page.simulationPanelActive && panel.tabCurrent("metrics")
            workspaceController: panel.workspaceController
        }

        AutoEditCategoryBar {
            objectName: "fixedEditCategoryBar"
            Layout.fillWidth: true
            visible: panel.editListShown
            workspaceController: panel.workspaceController
            editPanel: panel.controllerReady && panel.workspaceController.rightTab === "elements" ? elementEditPanel
                                                                                             : participantEditPanel
            // A participant category draws at the level last chosen for it,
            // as its ribbon tool does.
            onCategoryActivated: {
                if (editPanel === participantEditPanel)
                    panel.page.canvasTools.startParticipantTool(key)
                else
                    panel.workspaceController.activateEditEntry("edit-" + key)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            AutoEditPanel {
                id: participantEditPanel

                objectName: "participantEditPanel"
                anchors.fill: parent
                visible: panel.editListShown && panel.workspaceController.rightTab === "participants"
                panelKind: "participants"
                workspaceController: panel.workspaceController
                canvasController: panel.page.canvasController
                hostWindow: panel.page.hostWindow
                hasScene: panel.page.hasScene
                onTrafficFlowRequested: panel.page.dialogs.openTrafficFlow(routingId)
            }

            AutoEditPanel {
                id: elementEditPanel

                objectName: "elementEditPanel"
                anchors.fill: parent
                visible: panel.editListShown && panel.workspaceController.rightTab === "elements"
                panelKind: "elements"
                workspaceController: panel.workspaceController
                canvasController: panel.page.canvasController
                hostWindow: panel.page.hostWindow
                hasScene: panel.page.hasScene
            }

            Loader {
                anchors.fill: parent
                active: panel.continuousEditorShown

                sourceComponent: AutoContinuousSceneEditor {
                    objectName: "continuousSceneEditor"
                    workspaceController: panel.workspaceController
                }
            }

            // Made only while shown: its bindings need the controller.
            Loader {
                anchors.fill: parent
                active: panel.page.simulationPanelActive && panel.controllerReady

                sourceComponent: AutoRunMonitorPanel {
                    objectName: "runMonitorPanel"
                    workspaceController: panel.workspaceController
                    canvasController: panel.page.canvasController
                    hostWindow: panel.page.hostWindow
                }
            }

            Text {
                objectName: "rightPanelReason"
                visible: !panel.editListShown && !panel.continuousEditorShown
                         && (!panel.page.simulationPanelActive || !panel.controllerReady)
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                text: panel.emptyReason
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.mutedText
                wrapMode: Text.Wrap
            }
        }

        AutoSceneDraftBar {
            objectName: "sceneDraftBar"
            Layout.fillWidth: true
            visible: panel.page.hasSceneContext && !panel.page.simulationPanelActive
            page: panel.page
            workspaceController: panel.workspaceController
        }
    }
}
