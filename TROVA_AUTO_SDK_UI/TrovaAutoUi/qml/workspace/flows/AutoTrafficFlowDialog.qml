import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoTrafficFlow.js" as Flow

// A background route's flow: its intervals with their counts, compositions
// and departure strategies, saved into the scene draft as one step. The
// participant is looked up in the current draft whenever needed, so that a
// draft refreshed by a composition command shows at once. While open, the
// dialog's changes form one step of the undo history.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    property var lockedRoutingId: 0
    property var intervals: []
    property var originalIntervals: []
    property bool historyTransactionActive: false
    readonly property var participant: {
        if (!workspaceController || !(Number(lockedRoutingId) > 0))
            return null
        var participants = workspaceController.sceneDraftData.participants || []
        for (var i = 0; i < participants.length; ++i) {
            if (Number(participants[i].routingId) === Number(lockedRoutingId))
                return participants[i]
        }
        return null
    }
    readonly property bool pedestrian: participant !== null && participant.participantKind === "pedestrian"
    readonly property var compositions: Flow.sortedCompositions(participant ? participant.availableVehicleCompositions
                                                                            : [])
    readonly property bool editLocked: !workspaceController || workspaceController.sceneEditLocked
    readonly property alias compositionEditor: compositionDialog

    function participantFor(routingId) {
        var participants = workspaceController ? (workspaceController.sceneDraftData.participants || []) : []
        for (var i = 0; i < participants.length; ++i) {
            if (Number(participants[i].routingId) === Number(routingId))
                return participants[i]
        }
        return null
    }

    function openForRouting(routingId) {
        if (!(Number(routingId) > 0) || participantFor(routingId) === null)
            return false
        lockedRoutingId = routingId
        var stored = Flow.normalisedList(participant.dispatchIntervals)
        originalIntervals = stored
        var firstCode = compositions.length > 0 ? Number(compositions[0].code) : 0
        intervals = stored.length > 0 ? stored : Flow.appended([], firstCode)
        open()
        return true
    }

    function setDuration(index, text) { intervals = Flow.withDuration(intervals, index, text) }
    function removeInterval(index) { intervals = Flow.without(intervals, index) }
    function appendInterval() {
        intervals = Flow.appended(intervals, compositions.length > 0 ? Number(compositions[0].code) : 0)
    }
    function setField(index, name, value) {
        var list = Flow.normalisedList(intervals)
        list[index][name] = value
        intervals = list
    }

    function save() {
        if (Flow.equal(intervals, originalIntervals)) {
            close()
            return
        }
        if (workspaceController.updateSceneDraft({ routingId: lockedRoutingId, dispatchMode: 1, dispatchTimes: [],
                                                   dispatchIntervals: Flow.normalisedList(intervals) }))
            close()
    }

    title: pedestrian ? "行人流配置" : "交通流配置"
    modal: true
    anchors.centerIn: parent
    width: Math.min(700, pageWidth - 48)
    height: Math.min(540, pageHeight - 48)
    standardButtons: Dialog.NoButton

    onAboutToShow: historyTransactionActive = workspaceController.beginAutoHistoryTransaction(title)
    onClosed: {
        if (historyTransactionActive)
            workspaceController.endAutoHistoryTransaction()
        historyTransactionActive = false
        compositionDialog.close()
    }

    component HeaderText: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: AutoTheme.secondaryText
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AutoActionButton {
                objectName: "appendIntervalButton"
                text: "新增时段"
                enabled: !dialog.editLocked
                onClicked: dialog.appendInterval()
            }

            AutoActionButton {
                objectName: "editCompositionsButton"
                visible: !dialog.pedestrian
                text: "编辑车型组成"
                enabled: !dialog.editLocked && dialog.participant !== null
                onClicked: compositionDialog.openEditor()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            HeaderText { Layout.preferredWidth: 80; text: dialog.pedestrian ? "时长(秒)" : "时长(s)" }
            HeaderText { Layout.preferredWidth: 60; text: "起始秒" }
            HeaderText { Layout.preferredWidth: 60; text: "结束秒" }
            HeaderText { Layout.preferredWidth: 80; text: dialog.pedestrian ? "行人数(人)" : "车辆数(辆)" }
            HeaderText { Layout.preferredWidth: 140; text: "车型组成"; visible: !dialog.pedestrian }
            HeaderText {
                Layout.preferredWidth: 120
                text: dialog.pedestrian ? "出生策略" : "发车策略 ?"
                ToolTip.visible: strategyHelp.hovered && !dialog.pedestrian
                ToolTip.text: "强制发车只支持均一分布。"
                HoverHandler { id: strategyHelp }
            }
            HeaderText { text: "操作" }
        }

        ListView {
            id: intervalList

            objectName: "intervalList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: dialog.intervals

            delegate: RowLayout {
                id: row

                readonly property int rowIndex: index

                width: intervalList.width
                spacing: 8

                AutoTextField {
                    objectName: "durationField_" + index
                    Layout.preferredWidth: 80
                    placeholderText: "时长"
                    text: String(modelData.toTime - modelData.fromTime + 1)
                    validator: IntValidator { bottom: 1 }
                    onEditingFinished: dialog.setDuration(index, text)
                }
                Text {
                    Layout.preferredWidth: 60
                    text: String(modelData.fromTime - 1)
                    color: AutoTheme.primaryText
                    font.family: AutoTheme.fontFamily
                }
                Text {
                    Layout.preferredWidth: 60
                    text: String(modelData.toTime)
                    color: AutoTheme.primaryText
                    font.family: AutoTheme.fontFamily
                }
                AutoTextField {
                    objectName: "countField_" + index
                    Layout.preferredWidth: 80
                    placeholderText: dialog.pedestrian ? "行人数" : "车辆数"
                    text: String(modelData.vehicleCount)
                    validator: IntValidator { bottom: 0 }
                    onEditingFinished: {
                        if (text !== "")
                            dialog.setField(index, "vehicleCount", Number(text))
                    }
                }
                AutoComboBox {
                    objectName: "compositionChoice_" + index
                    visible: !dialog.pedestrian
                    Layout.preferredWidth: 140
                    enabled: dialog.compositions.length > 0
                    model: dialog.compositions.length > 0 ? dialog.compositions.map(function(c) { return c.name })
                                                          : ["无可用车型组成"]
                    currentIndex: {
                        for (var i = 0; i < dialog.compositions.length; ++i) {
                            if (Number(dialog.compositions[i].code) === modelData.vehicleCompositionId)
                                return i
                        }
                        return 0
                    }
                    onActivated: dialog.setField(row.rowIndex, "vehicleCompositionId", Number(dialog.compositions[index].code))
                }
                AutoOptionToggle {
                    objectName: "forceDeparture_" + index
                    Layout.preferredWidth: 120
                    framed: false
                    checked: modelData.bForceDeparture
                    text: dialog.pedestrian ? (checked ? "强制出生" : "等待") : (checked ? "强制发车" : "等待发车")
                    ToolTip.visible: hovered
                    ToolTip.text: dialog.pedestrian
                                      ? "关闭强制出生后，行人会等待路径起点的真实占用范围净空。"
                                      : "1.强制发车：车辆按当前时段配置强制发车，不等待路径起点净空。\n"
                                        + "2.等待发车：车辆等待路径起点的真实车身范围净空后发车。\n3.强制发车只支持均一分布。"
                    onToggled: dialog.setField(index, "bForceDeparture", checked)
                }
                AutoActionButton {
                    objectName: "removeInterval_" + index
                    text: "删除"
                    danger: true
                    enabled: !dialog.editLocked
                    onClicked: dialog.removeInterval(index)
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "saveFlowButton"
                primary: true
                text: dialog.pedestrian ? "保存行人流" : "保存交通流"
                enabled: dialog.workspaceController !== null && dialog.participant !== null
                         && dialog.intervals.length > 0 && !dialog.editLocked
                onClicked: dialog.save()
            }
        }
    }

    AutoVehicleCompositionDialog {
        id: compositionDialog

        objectName: "vehicleCompositionDialog"
        flowDialog: dialog
        workspaceController: dialog.workspaceController
        pageWidth: dialog.pageWidth
        pageHeight: dialog.pageHeight
    }
}
