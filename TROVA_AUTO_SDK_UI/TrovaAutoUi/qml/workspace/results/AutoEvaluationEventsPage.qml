import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// The evaluation panel's page "关键事件".
AutoEvaluationPage {
    spacing: 8

    Flow {
        Layout.fillWidth: true
        spacing: 6
        AutoEvaluationHeading { objectName: "eventsHeader"; text: "关键事件  " + panel.keyEvents.length + " 条" }
        Repeater {
            model: panel.eventTypeCounts
            AutoEvaluationChip { text: modelData.label + " " + modelData.count }
        }
    }
    AutoEvaluationCaption {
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
