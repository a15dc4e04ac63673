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
            overviewPage.repaintRadar()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ColumnLayout {
                spacing: 2
                AutoEvaluationCaption { text: "场景名称" }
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
                AutoEvaluationCaption { text: "被测车辆名称" }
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
                AutoEvaluationCaption { text: "主车路径名称" }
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

                AutoEvaluationOverviewPage {
                    id: overviewPage

                    panel: panel
                    visible: tabs.currentIndex === 0
                }

                AutoEvaluationMetricsPage {
                    panel: panel
                    visible: tabs.currentIndex === 1
                }

                AutoEvaluationEventsPage {
                    panel: panel
                    visible: tabs.currentIndex === 2
                }

                AutoEvaluationTriggersPage {
                    panel: panel
                    visible: tabs.currentIndex === 3
                }

                AutoEvaluationQualityPage {
                    panel: panel
                    visible: tabs.currentIndex === 4
                }
            }
        }
    }
}
