import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEvaluation.js" as Evaluation

// The evaluation panel's page "数据质量".
AutoEvaluationPage {
    spacing: 8

    AutoEvaluationHeading {
        text: "数据质量结论  " + Evaluation.qualityLevelText(panel.quality.level)
        color: panel.tone(Evaluation.qualityTone(panel.quality))
    }
    AutoEvaluationCaption {
        Layout.fillWidth: true
        visible: panel.qualityWarnings.length > 0
        wrapMode: Text.Wrap
        text: panel.qualityWarnings.join("；")
    }
    AutoEvaluationHeading { text: "运行与采集信息" }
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
    AutoEvaluationHeading { text: "参与者统计" }
    AutoEvaluationTable {
        Layout.fillWidth: true
        columns: ["车辆与行人总数（个）", "主车（辆）", "背景机动车（辆）", "背景非机动车（辆）", "背景行人（人）"]
        rows: [{ cells: [panel.cell(panel.participants.total), panel.cell(panel.participants.ego),
                         panel.cell(panel.participants.motor), panel.cell(panel.participants.nonMotor),
                         panel.cell(panel.participants.pedestrians)] }]
    }
    AutoEvaluationHeading { text: "数据存储路径" }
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
