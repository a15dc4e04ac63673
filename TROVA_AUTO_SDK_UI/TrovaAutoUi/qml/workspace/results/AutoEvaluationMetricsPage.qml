import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// The evaluation panel's page "指标明细".
AutoEvaluationPage {
    spacing: 8

    AutoEvaluationCaption {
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
                AutoEvaluationHeading { text: dimension.name || dimension.id }
                AutoEvaluationCaption {
                    text: dimension.available === false ? "数据不足"
                          : Evaluation.text(dimension.grade) + " · "
                            + Evaluation.scoreOneDecimal(dimension.score, false) + " 分"
                }
                AutoEvaluationCaption {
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
