import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// One evaluation result (the controller's evaluationResult) for one scene
// instance and one vehicle under test at a time, on five pages. The scores
// and verdicts are the host's; the panel orders, filters and formats them.
Item {
    id: panel

    property QtObject workspaceController
    property string selectedSceneInstanceId: ""
    property string selectedVehicleResultId: ""
    property string selectedSection: "overview"

    readonly property var result: workspaceController && workspaceController.evaluationResult
                                  ? workspaceController.evaluationResult : ({})
    readonly property var summary: result.summary ? result.summary : ({})
    readonly property var quality: result.quality ? result.quality : ({})
    readonly property string sceneName: Evaluation.text(result.sceneName) !== "" ? Evaluation.text(result.sceneName)
                                                                                 : "未命名场景"
    readonly property string archivePath: Evaluation.text(result.archivePath)
    readonly property var sceneOptions: Evaluation.sceneOptions(result, sceneName)
    readonly property string activeScene: Evaluation.activeScene(sceneOptions, selectedSceneInstanceId)
    readonly property var vehicleOptions: Evaluation.vehicleOptions(result, activeScene)
    readonly property var vehicle: Evaluation.selectedVehicle(vehicleOptions, selectedVehicleResultId)
    readonly property var dimensions: Evaluation.orderedDimensions(vehicle)
    readonly property var keyEvents: Evaluation.keyEvents(result, activeScene, vehicle)
    readonly property var shownEvents: keyEvents.slice(0, 50)
    readonly property var eventTypeCounts: Evaluation.eventTypeCounts(keyEvents)
    readonly property var severityCounts: Evaluation.severityCounts(keyEvents)
    readonly property var interactions: Evaluation.interactions(result, activeScene)
    readonly property var interactionCounts: Evaluation.interactionCounts(interactions)
    readonly property var qualityWarnings: Evaluation.list(quality.warnings)
    readonly property var verdict: Evaluation.verdict(summary, vehicle, qualityWarnings.length, keyEvents.length)
    readonly property string totalScoreText: Evaluation.totalScoreText(vehicle)
    readonly property string gradeText: Evaluation.gradeText(vehicle)
    readonly property string runVerdict: Evaluation.runVerdictText(result, summary)
    readonly property color gradeColor: tone(Evaluation.gradeTone(vehicle ? vehicle.grade : summary.grade))
    readonly property color totalScoreColor: verdict.collision ? AutoTheme.dangerRed : gradeColor
    readonly property var participants: Evaluation.participantCounts(summary)
    readonly property real sceneDuration: {
        var seconds = Evaluation.sceneDuration(result, activeScene, vehicle)
        return typeof seconds === "number" ? seconds : NaN
    }

    function tone(name) {
        switch (name) {
        case "green": return AutoTheme.successGreen
        case "cyan": return AutoTheme.cyan
        case "purple": return AutoTheme.purple
        case "orange": return AutoTheme.warningOrange
        case "red": return AutoTheme.dangerRed
        }
        return AutoTheme.mutedText
    }

    function cell(text, color, bold) {
        return { text: String(text), color: color, bold: !!bold }
    }

    // True while one of its buttons' requests runs: what the controller
    // says meanwhile is its answer.
    property bool requesting: false

    function request(method) {
        requesting = true
        try {
            workspaceController[method]()
        } finally {
            requesting = false
        }
    }

    function selectSection(section) {
        selectedSection = section
        pageFlick.contentY = 0
    }

    implicitHeight: 568

    Connections {
        target: panel.workspaceController
        function onEvaluationResultChanged() {
            panel.selectedSceneInstanceId = ""
            panel.selectedVehicleResultId = ""
            panel.selectedSection = "overview"
            radar.requestRepaint()
        }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.secondaryText
    }

    component Heading: Text {
        textFormat: Text.PlainText
        font.family: AutoTheme.fontFamily
        font.pixelSize: 14
        font.bold: true
        color: AutoTheme.primaryText
    }

    component Card: Rectangle {
        default property alias content: cardColumn.data

        // Cards side by side share the row evenly, whatever their texts.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: cardColumn.implicitHeight + 24
        radius: AutoTheme.panelRadius
        color: AutoTheme.panelAlt
        border.color: AutoTheme.panelBorderMuted

        ColumnLayout {
            id: cardColumn

            anchors.fill: parent
            anchors.margins: 12
            spacing: 6
        }
    }

    component Chip: Rectangle {
        property alias text: chipText.text

        implicitWidth: chipText.implicitWidth + 16
        implicitHeight: 24
        radius: 12
        color: AutoTheme.semanticBlueSoft

        Text {
            id: chipText

            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.primaryText
        }
    }

    component Page: ColumnLayout {
        width: parent ? parent.width : 0
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ColumnLayout {
                spacing: 2
                Caption { text: "场景名称" }
                AutoComboBox {
                    objectName: "evaluationSceneSelector"
                    Layout.preferredWidth: 200
                    enabled: panel.sceneOptions.length > 0
                    model: panel.sceneOptions
                    textRole: "text"
                    currentIndex: panel.sceneOptions.map(function(o) { return o.value }).indexOf(panel.activeScene)
                    onActivated: {
                        panel.selectedSceneInstanceId = panel.sceneOptions[index].value
                        panel.selectedVehicleResultId = ""
                    }
                }
            }

            ColumnLayout {
                spacing: 2
                Caption { text: "被测车辆名称" }
                AutoComboBox {
                    objectName: "evaluationVehicleSelector"
                    Layout.preferredWidth: 240
                    enabled: panel.vehicleOptions.length > 0
                    model: panel.vehicleOptions
                    textRole: "text"
                    currentIndex: panel.vehicle
                                  ? panel.vehicleOptions.map(function(o) { return o.vehicle }).indexOf(panel.vehicle) : -1
                    onActivated: panel.selectedVehicleResultId = panel.vehicleOptions[index].value
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Caption { text: "主车路径名称" }
                RowLayout {
                    AutoTextField {
                        objectName: "evaluationRouteName"
                        Layout.fillWidth: true
                        readOnly: true
                        text: Evaluation.routeName(panel.vehicle)
                    }
                    AutoActionButton {
                        objectName: "openReportButton"
                        text: "打开网页版"
                        enabled: panel.archivePath !== ""
                        onClicked: panel.request("openResultReport")
                    }
                }
            }
        }

        TabBar {
            id: tabs

            Layout.fillWidth: true
            currentIndex: ["overview", "metrics", "events", "triggers", "quality"].indexOf(panel.selectedSection)

            Repeater {
                model: [{ key: "overview", label: "总览" }, { key: "metrics", label: "指标明细" },
                        { key: "events", label: "关键事件" }, { key: "triggers", label: "触发器执行情况" },
                        { key: "quality", label: "数据质量" }]

                TabButton {
                    objectName: "evaluationTab_" + modelData.key
                    text: modelData.label
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    onClicked: panel.selectSection(modelData.key)

                    AutoFocusRing {
                        anchors.margins: 1
                        owner: parent
                    }
                }
            }
        }

        Flickable {
            id: pageFlick

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: pages.height
            ScrollBar.vertical: ScrollBar {}

            // The pages as top-level layouts of the width given, the shown
            // one setting the height: a layout stacking them would take its
            // height from theirs, which follow its width through the wrapped
            // texts, and so lay itself out again within its own layout.
            Item {
                id: pages

                readonly property Item currentPage: children[tabs.currentIndex] || null

                width: pageFlick.width - 12
                height: currentPage ? currentPage.height : 0

                // "总览"
                Page {
                    visible: tabs.currentIndex === 0
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        Card {
                            Layout.fillWidth: false
                            Layout.preferredWidth: 320
                            AutoEvaluationRadar {
                                id: radar

                                objectName: "evaluationRadar"
                                Layout.fillWidth: true
                                Layout.preferredHeight: 240
                                dimensions: panel.dimensions
                                polygonColor: panel.gradeColor
                            }
                            Caption {
                                text: "等级色  " + Evaluation.gradeRanges.map(function(g) { return g[0] + " " + g[1] }).join("  ")
                            }
                        }

                        Card {
                            Caption { text: "总分" }
                            RowLayout {
                                Text {
                                    objectName: "evaluationTotalScore"
                                    text: panel.totalScoreText
                                    font.family: AutoTheme.fontFamily
                                    font.pixelSize: 36
                                    font.bold: true
                                    color: panel.totalScoreColor
                                }
                                Caption { text: "/ 100" }
                            }
                            Heading {
                                objectName: "evaluationJudgement"
                                text: panel.verdict.judgement
                                color: panel.verdict.passed && !panel.verdict.collision ? AutoTheme.successGreen
                                                                                        : AutoTheme.warningOrange
                            }
                            Caption { objectName: "evaluationGrade"; text: "等级 " + panel.gradeText }
                            Caption {
                                objectName: "evaluationRunVerdict"
                                Layout.fillWidth: true
                                visible: text !== ""
                                wrapMode: Text.Wrap
                                text: panel.runVerdict
                                color: panel.summary.passed === true ? AutoTheme.successGreen : AutoTheme.warningOrange
                            }
                            Caption {
                                objectName: "evaluationConclusion"
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: panel.verdict.conclusion
                            }
                        }
                    }

                    Card {
                        Repeater {
                            model: panel.dimensions

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10

                                Text {
                                    Layout.preferredWidth: 90
                                    text: modelData.name || modelData.id
                                    font.family: AutoTheme.fontFamily
                                    font.pixelSize: 12
                                    font.bold: true
                                    color: AutoTheme.primaryText
                                }
                                Caption {
                                    Layout.preferredWidth: 170
                                    text: modelData.available === false ? "数据不足"
                                          : "等级 " + Evaluation.text(modelData.grade) + " · 权重 "
                                            + Evaluation.text(modelData.weight) + "%"
                                }
                                Rectangle {
                                    Layout.fillWidth: true
                                    height: 8
                                    radius: 4
                                    color: AutoTheme.panelDeep
                                    Rectangle {
                                        width: parent.width * (modelData.available === false ? 0
                                               : Math.max(0, Math.min(1, (Number(modelData.score) || 0) / 100)))
                                        height: parent.height
                                        radius: 4
                                        color: panel.tone(Evaluation.dimensionTone(modelData))
                                    }
                                }
                                Caption {
                                    Layout.preferredWidth: 48
                                    text: Evaluation.scoreOneDecimal(modelData.score, modelData.available === false)
                                }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10

                        Card {
                            Heading { text: "关键事件概要" }
                            Caption { objectName: "overviewEventCount"; text: panel.keyEvents.length + " 条" }
                            Caption {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: Evaluation.eventTypeSummary(panel.keyEvents)
                            }
                            Caption {
                                text: "严重 " + panel.severityCounts.critical + " · 警告 " + panel.severityCounts.warning
                                      + " · 提示 " + panel.severityCounts.other
                            }
                        }
                        Card {
                            Heading { text: "触发器执行概要" }
                            Caption { text: panel.interactions.length + " 条" }
                            Caption {
                                text: panel.interactionCounts.map(function(c) { return c.label + " " + c.count }).join("  ")
                            }
                            Caption {
                                text: panel.interactions.length > 0 ? "在“触发器执行情况”页查看各触发器结果"
                                                                    : "本次运行未配置 TTC 触发器"
                            }
                        }
                        Card {
                            Heading { text: "数据质量概要" }
                            Caption {
                                text: Evaluation.qualityLevelText(panel.quality.level)
                                color: panel.tone(Evaluation.qualityTone(panel.quality))
                            }
                            GridLayout {
                                columns: 2
                                Caption { text: "场景时长" }
                                Caption { text: Evaluation.durationText(panel.sceneDuration) }
                                Caption { text: "完整度" }
                                Caption { text: Evaluation.completenessText(panel.quality.completeness) }
                                Caption { text: "采集帧" }
                                Caption { text: Evaluation.count(panel.quality.frameCount) }
                                Caption { text: "丢弃帧" }
                                Caption { text: Evaluation.count(panel.quality.droppedFrameCount) }
                            }
                            Caption {
                                text: panel.qualityWarnings.length > 0
                                      ? panel.qualityWarnings.length + " 条重要信息，请在“数据质量”页查看"
                                      : "未记录丢帧或采集完整性信息"
                            }
                        }
                    }
                }

                // "指标明细"
                Page {
                    visible: tabs.currentIndex === 1
                    spacing: 8

                    Caption {
                        visible: !panel.vehicle
                        text: "当前场景没有可用的主车逐项评价数据。"
                    }

                    Repeater {
                        model: panel.vehicle ? panel.dimensions : []

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            readonly property var dimension: modelData

                            RowLayout {
                                AutoIcon {
                                    width: 18
                                    height: 18
                                    source: "../../assets/icons/" + Evaluation.dimensionIcon(dimension.id)
                                    color: panel.tone(Evaluation.dimensionTone(dimension))
                                }
                                Heading { text: dimension.name || dimension.id }
                                Caption {
                                    text: dimension.available === false ? "数据不足"
                                          : Evaluation.text(dimension.grade) + " · "
                                            + Evaluation.scoreOneDecimal(dimension.score, false) + " 分"
                                }
                                Caption {
                                    visible: dimension.coverageWarning === true
                                    text: "部分指标暂不可评分\n按可评分指标重归一"
                                }
                            }

                            AutoEvaluationTable {
                                Layout.fillWidth: true
                                columns: ["类型", "指标", "说明", "当前值", "得分"]
                                columnWeights: [1, 2, 3, 2, 1]
                                rows: {
                                    var metrics = Evaluation.list(dimension.metricItems)
                                    if (metrics.length === 0)
                                        return [{ cells: [panel.cell(dimension.name || dimension.id), panel.cell("暂无指标"),
                                                          panel.cell("--"), panel.cell("--"), panel.cell("--")] }]
                                    return metrics.map(function(m) {
                                        var scored = m.available !== false && typeof m.score === "number"
                                        return { cells: [panel.cell(dimension.name || dimension.id),
                                                         panel.cell(m.name || m.id),
                                                         panel.cell(Evaluation.text(m.detail) !== "" ? m.detail : "--"),
                                                         panel.cell(Evaluation.metricValueText(m)),
                                                         panel.cell(scored ? m.score.toFixed(1) : "--",
                                                                    panel.tone(Evaluation.scoreTone(scored ? m.score : NaN)))] }
                                    })
                                }
                            }
                        }
                    }
                }

                // "关键事件"
                Page {
                    visible: tabs.currentIndex === 2
                    spacing: 8

                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Heading { objectName: "eventsHeader"; text: "关键事件  " + panel.keyEvents.length + " 条" }
                        Repeater {
                            model: panel.eventTypeCounts
                            Chip { text: modelData.label + " " + modelData.count }
                        }
                    }
                    Caption {
                        visible: panel.keyEvents.length === 0
                        text: "当前场景主车未记录关键事件"
                    }
                    AutoEvaluationTable {
                        objectName: "evaluationEventTable"
                        Layout.fillWidth: true
                        visible: panel.keyEvents.length > 0
                        columns: ["级别", "事件类型", "仿真时间 (s)", "车辆 A ID", "车辆 A 位置 (m)", "车辆 B ID",
                                  "车辆 B 位置 (m)", "观测值", "触发阈值"]
                        columnWeights: [1, 2, 1.2, 1, 1.6, 1, 1.6, 1.2, 1.2]
                        rows: panel.shownEvents.map(function(e) {
                            var rank = Evaluation.severityRank(e.severity)
                            var description = Evaluation.text(e.description)
                            return { tooltip: Evaluation.eventTypeLabel(e.type) + "："
                                              + (description !== "" ? description : "无补充说明"),
                                     cells: [panel.cell(Evaluation.severityText(e.severity),
                                                        rank === 0 ? AutoTheme.dangerRed
                                                                   : rank === 1 ? AutoTheme.warningOrange : AutoTheme.cyan),
                                             panel.cell(Evaluation.eventTypeLabel(e.type)),
                                             panel.cell(Evaluation.timeText(e.simulationTimeMs)),
                                             panel.cell(Evaluation.idText(e.vehicleId)),
                                             panel.cell(Evaluation.eventPosition(e, "ego")),
                                             panel.cell(Evaluation.idText(e.otherVehicleId)),
                                             panel.cell(Evaluation.eventPosition(e, "other")),
                                             panel.cell(Evaluation.eventValueText(e)),
                                             panel.cell(Evaluation.eventThresholdText(e))] }
                        })
                    }
                }

                // "触发器执行情况"
                Page {
                    visible: tabs.currentIndex === 3
                    spacing: 8

                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Heading { text: "触发器执行记录  " + panel.interactions.length + " 条" }
                        Repeater {
                            model: panel.interactionCounts
                            Chip { text: modelData.label + " " + modelData.count }
                        }
                    }
                    Caption {
                        visible: panel.interactions.length === 0
                        text: "本次运行未配置 TTC 触发器"
                    }
                    AutoEvaluationTable {
                        Layout.fillWidth: true
                        visible: panel.interactions.length > 0
                        columns: ["触发器", "状态", "主车 ID", "背景车 ID", "冲突点坐标 (m)", "目标 TTC (s)",
                                  "实际 TTC (s)", "最优实时 TTC (s)"]
                        columnWeights: [2, 1, 1, 1, 1.6, 1.2, 1.2, 1.4]
                        rows: panel.interactions.map(function(item) {
                            var background = Evaluation.set(item.backgroundVehicleId) ? item.backgroundVehicleId
                                                                                     : item.selectedVehicleId
                            return { tooltip: Evaluation.interactionExplanation(item),
                                     cells: [panel.cell(Evaluation.text(item.name) !== "" ? item.name : "未命名触发器"),
                                             panel.cell(item.status === "completed" ? "已完成" : "未完成"),
                                             panel.cell(Evaluation.idText(item.egoVehicleId)),
                                             panel.cell(Evaluation.idText(background)),
                                             panel.cell(Evaluation.conflictPointText(item)),
                                             panel.cell(Evaluation.ttcText(item.targetTtcSeconds)),
                                             panel.cell(Evaluation.actualTtcText(item)),
                                             panel.cell(Evaluation.ttcText(item.bestPredictedTtcSeconds))] }
                        })
                    }
                }

                // "数据质量"
                Page {
                    visible: tabs.currentIndex === 4
                    spacing: 8

                    Heading {
                        text: "数据质量结论  " + Evaluation.qualityLevelText(panel.quality.level)
                        color: panel.tone(Evaluation.qualityTone(panel.quality))
                    }
                    Caption {
                        Layout.fillWidth: true
                        visible: panel.qualityWarnings.length > 0
                        wrapMode: Text.Wrap
                        text: panel.qualityWarnings.join("；")
                    }
                    Heading { text: "运行与采集信息" }
                    AutoEvaluationTable {
                        Layout.fillWidth: true
                        columns: ["场景运行时长（s）", "采集帧数（帧）", "数据完整度（%）", "丢弃帧数（帧）", "是否手动结束"]
                        rows: [{ cells: [panel.cell(isFinite(panel.sceneDuration) && panel.sceneDuration >= 0
                                                    ? panel.sceneDuration.toFixed(1) : "--"),
                                         panel.cell(Evaluation.count(panel.quality.frameCount)),
                                         panel.cell(Evaluation.completenessText(panel.quality.completeness)),
                                         panel.cell(Evaluation.count(panel.quality.droppedFrameCount),
                                                    Evaluation.count(panel.quality.droppedFrameCount) > 0
                                                    ? AutoTheme.warningOrange : undefined),
                                         panel.cell(Evaluation.manualEndText(panel.quality.stopReason))] }]
                    }
                    Heading { text: "参与者统计" }
                    AutoEvaluationTable {
                        Layout.fillWidth: true
                        columns: ["车辆与行人总数（个）", "主车（辆）", "背景机动车（辆）", "背景非机动车（辆）", "背景行人（人）"]
                        rows: [{ cells: [panel.cell(panel.participants.total), panel.cell(panel.participants.ego),
                                         panel.cell(panel.participants.motor), panel.cell(panel.participants.nonMotor),
                                         panel.cell(panel.participants.pedestrians)] }]
                    }
                    Heading { text: "数据存储路径" }
                    RowLayout {
                        Layout.fillWidth: true
                        AutoTextField {
                            Layout.fillWidth: true
                            readOnly: true
                            text: panel.archivePath !== "" ? panel.archivePath : "--"
                        }
                        AutoActionButton {
                            objectName: "openDirectoryButton"
                            text: "打开数据文件夹"
                            enabled: !!panel.workspaceController && panel.archivePath !== ""
                            onClicked: panel.request("openResultDirectory")
                        }
                    }
                }
            }
        }
    }
}
