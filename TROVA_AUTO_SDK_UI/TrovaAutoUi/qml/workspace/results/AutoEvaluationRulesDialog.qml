import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// "评价规则": the weights of the three evaluation dimensions, saved only when
// they add up to 100, and what the host's evaluation measures. While a
// project is open, the dialog's changes form one step of the undo history.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    property bool historyTransactionActive: false
    readonly property Item efficiencyField: efficiencyWeight.field
    readonly property Item safetyField: safetyWeight.field
    readonly property Item comfortField: comfortWeight.field

    readonly property bool hasProject: workspaceController !== null
                                       && workspaceController.projectState !== AutoStateWords.noProject
    readonly property int weightTotal: weightOf(efficiencyField) + weightOf(safetyField) + weightOf(comfortField)

    function weightOf(field) {
        var value = Number(field.text)
        return field.text === "" || !isFinite(value) ? 0 : value
    }

    function weightText(weights, name, fallback) {
        return weights && weights[name] !== undefined ? String(weights[name]) : String(fallback)
    }

    function save() {
        if (workspaceController.saveEvaluationDimensionWeights(weightOf(efficiencyField), weightOf(safetyField),
                                                               weightOf(comfortField)))
            close()
    }

    title: "评价规则"
    modal: true
    padding: 16
    anchors.centerIn: parent
    width: Math.min(900, pageWidth - 48)
    height: Math.min(580, pageHeight - 48)
    standardButtons: Dialog.NoButton

    onAboutToShow: {
        // Only a transaction the host opened is ended on closing.
        historyTransactionActive = hasProject && workspaceController.beginAutoHistoryTransaction("评价规则")
        var weights = workspaceController ? workspaceController.resultOutputConfig.evaluationDimensionWeights : null
        efficiencyField.text = weightText(weights, "efficiency", 30)
        safetyField.text = weightText(weights, "safety", 40)
        comfortField.text = weightText(weights, "comfort", 30)
    }
    onClosed: {
        if (historyTransactionActive)
            workspaceController.endAutoHistoryTransaction()
        historyTransactionActive = false
    }

    component WeightField: ColumnLayout {
        property alias text: field.text
        property alias label: caption.text
        readonly property alias field: field

        spacing: 4

        Text {
            id: caption

            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: AutoTheme.secondaryText
        }

        AutoTextField {
            id: field

            Layout.preferredWidth: 96
            validator: IntValidator { bottom: 1; top: 98 }
        }
    }

    component RuleCard: Rectangle {
        id: card

        property alias heading: cardHeading.text
        property var lines: []

        height: cardColumn.height + 24
        radius: AutoTheme.panelRadius
        color: AutoTheme.panelAlt
        border.width: 1
        border.color: AutoTheme.panelBorderMuted

        Column {
            id: cardColumn

            x: 12
            y: 12
            width: card.width - 24
            spacing: 6

            Text {
                id: cardHeading

                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                font.bold: true
                color: AutoTheme.cyan
            }

            Repeater {
                model: card.lines

                Text {
                    width: cardColumn.width
                    text: modelData
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.secondaryText
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Text {
            text: "维度权重(%)"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 14
            font.bold: true
            color: AutoTheme.primaryText
        }

        RowLayout {
            spacing: 16

            WeightField { id: efficiencyWeight; label: "效率" }
            WeightField { id: safetyWeight; label: "安全" }
            WeightField { id: comfortWeight; label: "舒适" }

            ColumnLayout {
                spacing: 4

                Text {
                    text: "合计(%)"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.secondaryText
                }

                Rectangle {
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 30
                    radius: AutoTheme.smallRadius
                    color: AutoTheme.panelDeep
                    border.width: 1
                    border.color: totalText.color

                    Text {
                        id: totalText

                        objectName: "weightTotalText"
                        anchors.centerIn: parent
                        text: String(dialog.weightTotal)
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                        color: dialog.weightTotal === 100 ? AutoTheme.successGreen : AutoTheme.dangerRed
                    }
                }
            }
        }

        Flickable {
            id: rulesFlick

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: rules.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: rules

                width: rulesFlick.width
                spacing: 10

                RuleCard {
                    width: rules.width
                    heading: "总分与等级"
                    lines: ["总分按效率、安全、舒适三个有效维度加权并自动归一。A ≥ 90，B ≥ 80，C ≥ 70，D ≥ 60，E < 60。",
                            "说明：某项指标无有效样本时，该项不参与当前维度计算；缺失维度不参与总分，并对剩余有效权重重新归一。"]
                }

                Row {
                    readonly property real cardWidth: (rules.width - 2 * spacing) / 3

                    spacing: 10

                    RuleCard {
                        width: parent.cardWidth
                        heading: "效率"
                        lines: ["任务完成 30%：是否完成既定路径", "行程耗时 50%：与期望时间比较", "平均速度 10%：评价运行效率",
                                "倒车行为 10%：按异常样本比例扣分"]
                    }

                    RuleCard {
                        width: parent.cardWidth
                        heading: "安全"
                        lines: ["发生碰撞：安全维度及总分强制为 0", "Closing TTC 告警阈值：2.0 s；PET：1.5 s",
                                "车道偏离：0.2 m 持续 0.5 s", "逆行：方向差 90° 持续 1.0 s", "最小净距告警阈值：1.0 m"]
                    }

                    RuleCard {
                        width: parent.cardWidth
                        heading: "舒适"
                        lines: ["纵向加速度绝对值：3.0 m/s²", "纵向加加速度绝对值：6.0 m/s³", "横向加速度绝对值：2.5 m/s²",
                                "横向加加速度绝对值：1.0 m/s³", "横摆角速度绝对值：0.5 rad/s"]
                    }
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
                objectName: "saveWeightsButton"
                Layout.preferredWidth: 100
                primary: true
                enabled: dialog.hasProject && dialog.weightTotal === 100
                text: "保存权重"
                onClicked: dialog.save()
            }
        }
    }
}
