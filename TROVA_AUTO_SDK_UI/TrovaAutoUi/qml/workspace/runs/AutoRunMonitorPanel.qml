import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../../components"
import "../../theme"
import "AutoTriggerTtc.js" as Ttc

// The run's monitors in the right panel: "总体状态" with the metric rows,
// the trigger TTC table, the collisions with the selected one's detail and
// the participant counts ("车辆统计");
// "单车数据" with the run's vehicles and the charts of the selected one.
Item {
    id: monitor

    property QtObject workspaceController
    property QtObject canvasController
    // The shell window, which the tip stays over.
    property QtObject hostWindow
    readonly property bool monitoringOff: workspaceController.resultOutputConfig.runtimeMonitoringEnabled === false
    readonly property var summary: workspaceController.selectedVehicleMetricSummary
    readonly property var series: summary.series || []
    readonly property alias toolTip: tip

    function toneColor(tone) {
        return tone === "warning" ? AutoTheme.warningOrange
             : tone === "success" ? AutoTheme.successGreen
             : tone === "cyan" ? AutoTheme.cyan
             : tone === "danger" ? AutoTheme.dangerRed : AutoTheme.mutedText
    }

    // A window in resources keeps its own transient parent (see AutoCanvasView).
    resources: [
        AutoToolWindowTip {
            id: tip

            objectName: "monitorToolWindowTip"
            transientParent: monitor.hostWindow && monitor.hostWindow.transientWindow
                             ? monitor.hostWindow.transientWindow : monitor.Window.window
        }
    ]

    Flickable {
        objectName: "monitorMetricsTab"
        anchors.fill: parent
        visible: monitor.workspaceController.monitorTab !== "vehicles"
        contentHeight: metricsColumn.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        onVisibleChanged: if (!visible) tip.hide()

        Column {
            id: metricsColumn

            width: parent.width - 8
            spacing: 12

            Grid {
                width: parent.width
                columns: 2
                columnSpacing: 6
                rowSpacing: 6

                Repeater {
                    model: monitor.workspaceController.metricModel

                    Rectangle {
                        width: (metricsColumn.width - 6) / 2
                        height: 44
                        radius: AutoTheme.smallRadius
                        color: AutoTheme.panelAlt

                        Column {
                            anchors.fill: parent
                            anchors.margins: 6
                            spacing: 2

                            Text {
                                width: parent.width
                                text: model.name
                                elide: Text.ElideRight
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 10
                                color: AutoTheme.mutedText
                            }
                            Text {
                                width: parent.width
                                text: model.status
                                elide: Text.ElideRight
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                                color: AutoTheme.primaryText
                            }
                        }
                    }
                }
            }

            AutoMonitorTable {
                objectName: "triggerTtcTable"
                width: parent.width
                title: "触发器 TTC"
                tip: tip
                headers: [{ text: "触发器", share: 0.24 }, { text: "目标 TTC", share: 0.18 },
                          { text: "实时 TTC", share: 0.20 }, { text: "实际 TTC", share: 0.18 },
                          { text: "状态", share: 0.20 }]
                model: monitor.workspaceController.triggerTtcItems
                emptyText: "当前场景未配置 TTC 触发器"
                cellsOf: function(row) {
                    var item = row.modelData || {}
                    var status = Ttc.status(item)
                    return [{ text: Ttc.name(item) }, { text: Ttc.target(item) },
                            { text: Ttc.current(item), bold: item.currentTtcAvailable === true,
                              color: item.currentTtcAvailable === true ? AutoTheme.cyan : AutoTheme.mutedText },
                            { text: Ttc.actual(item), bold: item.actualTtcAvailable === true,
                              color: item.actualTtcAvailable === true ? AutoTheme.successGreen : AutoTheme.mutedText },
                            { text: status.text, bold: true, color: monitor.toneColor(status.tone), tip: status.tip }]
                }
            }

            AutoMonitorTable {
                objectName: "collisionTable"
                width: parent.width
                title: "碰撞事件"
                headers: [{ text: "时间", share: 0.2 }, { text: "车辆1 ID", share: 0.2 },
                          { text: "车辆2 ID", share: 0.2 }, { text: "碰撞位置", share: 0.4 }]
                model: monitor.workspaceController.runtimeEventModel
                emptyText: monitor.monitoringOff ? "碰撞检测未启用" : "暂无碰撞事件"
                selectedId: String(monitor.workspaceController.selectedRuntimeEventDetail.id || "")
                cellsOf: function(row) {
                    return [{ text: row.name }, { text: row.type }, { text: row.status }, { text: row.summary }]
                }
                onRowClicked: monitor.workspaceController.selectRuntimeEvent(id)
            }

            Text {
                objectName: "collisionDetail"
                width: parent.width
                readonly property var detail: monitor.workspaceController.selectedRuntimeEventDetail
                text: detail.hasData ? detail.timeText + "  " + detail.participantText + "  " + detail.positionText
                                     : String(detail.summary || "")
                wrapMode: Text.Wrap
                font.family: AutoTheme.fontFamily
                font.pixelSize: 11
                color: detail.hasData ? AutoTheme.dangerRed : AutoTheme.mutedText
            }

            AutoMonitorTable {
                objectName: "participantCountTable"
                width: parent.width
                title: "车辆统计"
                headers: [{ text: "车辆类型", share: 0.4 }, { text: "实时", share: 0.3 }, { text: "累计", share: 0.3 }]
                model: monitor.workspaceController.evaluationMetricModel
                cellsOf: function(row) {
                    return [{ text: row.name }, { text: row.status }, { text: row.summary }]
                }
            }
        }
    }

    Column {
        objectName: "monitorVehiclesTab"
        anchors.fill: parent
        visible: monitor.workspaceController.monitorTab === "vehicles"
        spacing: 8

        Row {
            width: parent.width
            height: 450
            spacing: 8

            Column {
                id: listColumn

                width: Math.min(156, Math.max(112, parent.width * 0.32))
                height: parent.height
                spacing: 4

                Text {
                    text: "车辆 ID"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                    color: AutoTheme.mutedText
                }

                ListView {
                    id: vehicleList

                    property real keptY: 0
                    property bool keptAtEnd: false

                    objectName: "vehicleMetricList"
                    width: parent.width
                    height: parent.height - 20
                    clip: true
                    spacing: 4
                    model: monitor.workspaceController.vehicleMetricModel
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}

                    // Keeps its place across a reset of the rows.
                    Connections {
                        target: monitor.workspaceController.vehicleMetricModel
                        function onModelAboutToBeReset() {
                            vehicleList.keptY = vehicleList.contentY
                            vehicleList.keptAtEnd = vehicleList.contentHeight > vehicleList.height
                                    && vehicleList.contentY >= vehicleList.contentHeight - vehicleList.height - 1
                        }
                        function onModelReset() {
                            vehicleList.forceLayout()
                            var end = Math.max(0, vehicleList.contentHeight - vehicleList.height)
                            vehicleList.contentY = vehicleList.keptAtEnd ? end : Math.min(vehicleList.keptY, end)
                        }
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: vehicleList.count === 0
                        text: monitor.monitoringOff ? "单车监控未启用" : "暂无车辆"
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 11
                        color: AutoTheme.mutedText
                    }

                    delegate: Rectangle {
                        objectName: "vehicleRow_" + model.id
                        width: vehicleList.width
                        height: 48
                        radius: AutoTheme.smallRadius
                        color: model.id === monitor.workspaceController.selectedMetricVehicleId
                               ? AutoTheme.semanticBlueSoft : AutoTheme.panelAlt

                        Column {
                            anchors.fill: parent
                            anchors.margins: 6
                            spacing: 2

                            Row {
                                width: parent.width
                                spacing: 4

                                Text {
                                    width: parent.width - (badge.visible ? badge.width + 4 : 0)
                                    text: model.name
                                    elide: Text.ElideMiddle
                                    font.family: AutoTheme.fontFamily
                                    font.pixelSize: 11
                                    font.bold: true
                                    color: AutoTheme.primaryText
                                }
                                Rectangle {
                                    id: badge

                                    visible: model.type === "主车"
                                    width: 28
                                    height: 14
                                    radius: 3
                                    color: AutoTheme.egoRouteBlue

                                    Text {
                                        anchors.centerIn: parent
                                        text: "主车"
                                        font.family: AutoTheme.fontFamily
                                        font.pixelSize: 9
                                        color: "white"
                                    }
                                }
                            }
                            Text {
                                text: model.status
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 10
                                color: model.status === "已驶出" ? AutoTheme.mutedText : AutoTheme.cyan
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                monitor.workspaceController.selectMetricVehicle(model.id)
                                if (monitor.canvasController)
                                    monitor.canvasController.locateRuntimeVehicle(model.id)
                            }
                        }
                    }
                }
            }

            Column {
                width: parent.width - listColumn.width - 8
                spacing: 6

                Row {
                    spacing: 6

                    Text {
                        objectName: "vehicleChartHeader"
                        text: Number(monitor.summary.rawId || 0) > 0 ? "当前车辆 ID " + monitor.summary.rawId : "当前车辆"
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: AutoTheme.primaryText
                    }
                    Rectangle {
                        visible: monitor.summary.isEgo === true
                        width: 28
                        height: 14
                        radius: 3
                        color: AutoTheme.egoRouteBlue

                        Text {
                            anchors.centerIn: parent
                            text: "主车"
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 9
                            color: "white"
                        }
                    }
                }

                AutoVehicleChart {
                    objectName: "speedChart"
                    width: parent.width
                    title: "实时速度"
                    metric: "speed"
                    unit: "km/h"
                    axisTitle: "速度（km/h）"
                    lineColor: AutoTheme.cyan
                    valueText: monitor.summary.speedText || "--"
                    series: monitor.series
                }
                AutoVehicleChart {
                    objectName: "accelerationChart"
                    width: parent.width
                    title: "实时加速度"
                    metric: "acceleration"
                    unit: "m/s²"
                    axisTitle: "加速度（m/s²）"
                    lineColor: AutoTheme.warningOrange
                    valueText: monitor.summary.accelerationText || "--"
                    series: monitor.series
                }
                AutoVehicleChart {
                    objectName: "gapChart"
                    width: parent.width
                    title: "前车间距"
                    metric: "frontVehicleGap"
                    unit: "m"
                    axisTitle: "前车间距（m）"
                    lineColor: AutoTheme.successGreen
                    valueText: monitor.summary.frontVehicleGapText || "暂无前车"
                    series: monitor.series
                }
            }
        }

        Text {
            width: parent.width
            visible: vehicleList.count === 0
            text: monitor.monitoringOff ? "单车监控未启用，可在仿真运行配置中开启。"
                                        : "暂无单车运行状态，请先启动实车仿真或虚拟仿真。"
            wrapMode: Text.Wrap
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.mutedText
        }
    }
}
