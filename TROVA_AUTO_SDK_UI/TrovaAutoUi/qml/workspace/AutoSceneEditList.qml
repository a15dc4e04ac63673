import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../components"
import "../theme"
import "trajectories"

// The open draft's background participants with their flows, and the
// scene's signal controllers with their plans and lamps, as plain rows:
// the way into the flow dialog and the scene's signal control until the
// editing panel shows them as cards.
Flickable {
    id: list

    property Item page
    property QtObject workspaceController
    property string tab: "participants"
    readonly property var participants: workspaceController ? (workspaceController.sceneDraftData.participants || [])
                                                            : []
    readonly property var summary: workspaceController ? workspaceController.signalPlanSummary : ({})
    readonly property bool editLocked: !workspaceController || workspaceController.sceneEditLocked
    // The imported batches of the selected fragment scene in the shown
    // participant category.
    readonly property var trajectoryGroups: {
        if (!workspaceController || tab !== "participants")
            return []
        var key = String(workspaceController.selectedSceneId)
        var sceneId = key.indexOf("scene:") === 0 ? Number(key.substring(6)) : 0
        var sub = workspaceController.participantSubTab
        var kind = sub === "motor" ? 1 : sub === "nonmotor" ? 2 : 3
        return (workspaceController.externalTrajectoryItems || []).filter(function(batch) {
            return Number(batch.fragmentSceneId) === sceneId && Number(batch.participantKind) === kind
        })
    }

    function flowText(participant) {
        var intervals = participant.dispatchIntervals || []
        if (intervals.length === 0)
            return "单车发车 · " + Number(participant.dispatchTimeSec || 0) + " s"
        var total = 0
        for (var i = 0; i < intervals.length; ++i)
            total += Number(intervals[i].vehicleCount || 0)
        return intervals.length + " 个时段 · 共 " + total + (participant.participantKind === "pedestrian" ? " 人" : " 辆")
    }

    function plansOf(controllerId) {
        return (summary.plans || []).filter(function(plan) { return Number(plan.controllerId) === Number(controllerId) })
    }

    function planText(controllerId) {
        var plans = plansOf(controllerId)
        if (plans.length === 0)
            return "无信控方案"
        var phases = (summary.phases || []).filter(function(phase) { return Number(phase.planId) === Number(plans[0].id) })
        return (plans[0].name || "未命名方案") + " · 周期 " + Number(plans[0].cycleTime || 0) + " s · " + phases.length
               + " 个相位"
    }

    function lampCount(controllerId) {
        return (summary.lamps || []).filter(function(lamp) { return Number(lamp.controllerId) === Number(controllerId) })
               .length
    }

    clip: true
    contentWidth: width
    contentHeight: rows.implicitHeight
    boundsBehavior: Flickable.StopAtBounds

    component RowCard: Rectangle {
        property alias title: titleText.text
        property alias detail: detailText.text
        default property alias actions: actionRow.data

        Layout.fillWidth: true
        height: 56
        radius: AutoTheme.smallRadius
        color: AutoTheme.panelAlt
        border.width: 1
        border.color: AutoTheme.panelBorderMuted

        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: 10
            width: parent.width - actionRow.width - 30
            spacing: 3
            Text {
                id: titleText

                width: parent.width
                elide: Text.ElideRight
                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: AutoTheme.primaryText
            }
            Text {
                id: detailText

                width: parent.width
                elide: Text.ElideRight
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: AutoTheme.secondaryText
            }
        }
        Row {
            id: actionRow

            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
        }
    }

    ColumnLayout {
        id: rows

        width: list.width
        spacing: 6

        Repeater {
            model: list.tab === "participants" ? list.participants : []

            RowCard {
                title: String(modelData.name || "")
                detail: list.flowText(modelData)
                AutoActionButton {
                    objectName: "flowButton_" + modelData.routingId
                    width: 92
                    text: modelData.participantKind === "pedestrian" ? "配置行人流" : "配置交通流"
                    enabled: !list.editLocked
                    onClicked: list.page.openTrafficFlowDialog(modelData.routingId)
                }
            }
        }

        Repeater {
            model: list.workspaceController && list.workspaceController.participantSubTab !== "ego"
                   ? list.trajectoryGroups : []

            AutoTrajectoryGroupCard {
                objectName: "trajectoryGroup_" + modelData.id
                Layout.fillWidth: true
                batch: modelData
                position: index
                editEnabled: !list.editLocked
                routeDrawing: list.page.canvasController ? list.page.canvasController.routeCreationActive
                                                           && list.page.canvasController.routeDraftPointCount > 0
                                                         : false
                onRemoveRequested: list.workspaceController.requestEditCommand("trajectory.remove", { id: batchId })
            }
        }

        RowLayout {
            visible: list.tab === "elements"
            spacing: 6

            AutoActionButton {
                objectName: "createSignalControllerButton"
                text: "＋ 新增信号机"
                enabled: !list.editLocked
                onClicked: list.workspaceController.requestEditCommand("signal.createController")
            }
            AutoActionButton {
                objectName: "inheritNetworkSignalsButton"
                text: "继承 Corvex 信号配时"
                enabled: !list.editLocked
                onClicked: list.workspaceController.requestEditCommand("signal.inheritNetwork")
            }
        }

        Repeater {
            model: list.tab === "elements" ? (list.summary.controllers || []) : []

            RowCard {
                title: String(modelData.name || "") || "未命名信号机"
                detail: list.planText(modelData.id) + " · " + list.lampCount(modelData.id) + " 个灯头"
            }
        }

        Text {
            visible: list.tab === "elements"
            Layout.fillWidth: true
            text: "在画布上右键信号灯头，可将其绑定到信号机相位。"
            wrapMode: Text.Wrap
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.mutedText
        }
    }
}
