import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// The evaluation panel's page "总览".
AutoEvaluationPage {
    spacing: 10

    function repaintRadar() {
        radar.requestRepaint()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        AutoEvaluationCard {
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
            AutoEvaluationCaption {
                text: "等级色  " + Evaluation.gradeRanges.map(function(g) { return g[0] + " " + g[1] }).join("  ")
            }
        }

        AutoEvaluationCard {
            AutoEvaluationCaption { text: "总分" }
            RowLayout {
                Text {
                    objectName: "evaluationTotalScore"
                    text: panel.totalScoreText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 36
                    font.bold: true
                    color: panel.totalScoreColor
                }
                AutoEvaluationCaption { text: "/ 100" }
            }
            AutoEvaluationHeading {
                objectName: "evaluationJudgement"
                text: panel.verdict.judgement
                color: panel.verdict.passed && !panel.verdict.collision ? AutoTheme.successGreen
                                                                        : AutoTheme.warningOrange
            }
            AutoEvaluationCaption { objectName: "evaluationGrade"; text: "等级 " + panel.gradeText }
            AutoEvaluationCaption {
                objectName: "evaluationRunVerdict"
                Layout.fillWidth: true
                visible: text !== ""
                wrapMode: Text.Wrap
                text: panel.runVerdict
                color: panel.summary.passed === true ? AutoTheme.successGreen : AutoTheme.warningOrange
            }
            AutoEvaluationCaption {
                objectName: "evaluationConclusion"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: panel.verdict.conclusion
            }
        }
    }

    AutoEvaluationCard {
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
                AutoEvaluationCaption {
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
                AutoEvaluationCaption {
                    Layout.preferredWidth: 48
                    text: Evaluation.scoreOneDecimal(modelData.score, modelData.available === false)
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        AutoEvaluationCard {
            AutoEvaluationHeading { text: "关键事件概要" }
            AutoEvaluationCaption { objectName: "overviewEventCount"; text: panel.keyEvents.length + " 条" }
            AutoEvaluationCaption {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: Evaluation.eventTypeSummary(panel.keyEvents)
            }
            AutoEvaluationCaption {
                text: "严重 " + panel.severityCounts.critical + " · 警告 " + panel.severityCounts.warning
                      + " · 提示 " + panel.severityCounts.other
            }
        }
        AutoEvaluationCard {
            AutoEvaluationHeading { text: "触发器执行概要" }
            AutoEvaluationCaption { text: panel.interactions.length + " 条" }
            AutoEvaluationCaption {
                text: panel.interactionCounts.map(function(c) { return c.label + " " + c.count }).join("  ")
            }
            AutoEvaluationCaption {
                text: panel.interactions.length > 0 ? "在“触发器执行情况”页查看各触发器结果"
                                                    : "本次运行未配置 TTC 触发器"
            }
        }
        AutoEvaluationCard {
            AutoEvaluationHeading { text: "数据质量概要" }
            AutoEvaluationCaption {
                text: Evaluation.qualityLevelText(panel.quality.level)
                color: panel.tone(Evaluation.qualityTone(panel.quality))
            }
            GridLayout {
                columns: 2
                AutoEvaluationCaption { text: "场景时长" }
                AutoEvaluationCaption { text: Evaluation.durationText(panel.sceneDuration) }
                AutoEvaluationCaption { text: "完整度" }
                AutoEvaluationCaption { text: Evaluation.completenessText(panel.quality.completeness) }
                AutoEvaluationCaption { text: "采集帧" }
                AutoEvaluationCaption { text: Evaluation.count(panel.quality.frameCount) }
                AutoEvaluationCaption { text: "丢弃帧" }
                AutoEvaluationCaption { text: Evaluation.count(panel.quality.droppedFrameCount) }
            }
            AutoEvaluationCaption {
                text: panel.qualityWarnings.length > 0
                      ? panel.qualityWarnings.length + " 条重要信息，请在“数据质量”页查看"
                      : "未记录丢帧或采集完整性信息"
            }
        }
    }
}
