import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// The evaluation panel's page "触发器执行情况".
AutoEvaluationPage {
    spacing: 8

    Flow {
        Layout.fillWidth: true
        spacing: 6
        AutoEvaluationHeading { text: "触发器执行记录  " + panel.interactions.length + " 条" }
        Repeater {
            model: panel.interactionCounts
            AutoEvaluationChip { text: modelData.label + " " + modelData.count }
        }
    }
    AutoEvaluationCaption {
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
