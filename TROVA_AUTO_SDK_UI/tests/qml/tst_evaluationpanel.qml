import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/results"
import "qrc:/TrovaAutoUi/qml/workspace/results/AutoEvaluation.js" as Evaluation

// The evaluation panel over a fixture result, and the texts it is made of.
Item {
    id: scene
    width: 1100
    height: 700

    QtObject {
        id: controller

        property var evaluationResult: ({})
        property var opened: []
        function openResultReport() { opened.push("report"); return true }
        function openResultDirectory() { opened.push("directory"); return true }
    }

    AutoEvaluationPanel {
        id: panel
        anchors.fill: parent
        workspaceController: controller
    }

    TestCase {
        name: "EvaluationPanel"
        when: windowShown

        function vehicle(key, scene, extra) {
            var v = { scope: "scene", vehicleKey: key, sceneInstanceId: scene, vehicleId: "7", egoId: "-1",
                      passed: true, collision: false, score: 91.26, grade: "A", routingName: " Ego route ",
                      dimensionItems: [
                          { id: "comfort", name: "舒适性", score: 95, grade: "A", weight: 30, metricItems: [] },
                          { id: "custom", name: "自定义", score: 50, weight: 0, available: false },
                          { id: "safety", name: "安全性", score: 88, grade: "B", weight: 40,
                            metricItems: [{ id: "collision", name: "碰撞", value: 0, unit: "次", score: 100 }] },
                          { id: "efficiency", name: "效率", score: 91, grade: "A", weight: 30,
                            metricItems: [{ id: "missionCompletion", name: "任务完成", value: true, score: 100 }] }] }
            for (var k in extra)
                v[k] = extra[k]
            return v
        }

        function events(count) {
            var list = [{ type: "dataQuality", severity: "critical", simulationTimeMs: 0 }]
            for (var i = 0; i < count; ++i)
                list.push({ type: i % 2 ? "collision" : "laneDeparture", severity: i % 3 ? "warning" : "critical",
                            simulationTimeMs: 60000 - i * 1000, vehicleId: "7", sceneInstanceId: "s1" })
            list.push({ type: "ttc", severity: "warning", vehicleId: "8", sceneInstanceId: "s1" })
            return list
        }

        function show(result) {
            controller.evaluationResult = result
            panel.selectedSceneInstanceId = ""
            panel.selectedVehicleResultId = ""
        }

        function init() {
            controller.opened = []
            show({})
        }

        function test_emptyResult() {
            compare(panel.sceneOptions.length, 0)
            compare(panel.totalScoreText, "--")
            compare(panel.gradeText, "--")
            compare(panel.dimensions.length, 0)
            compare(panel.sceneName, "未命名场景")
        }

        function test_collisionOverridesAPass() {
            show({ sceneName: "Cut-in", archivePath: "/r/run", summary: { passed: true },
                   vehicleItems: [vehicle("ego-7", "s1", { collision: true })], eventItems: events(60) })
            compare(panel.sceneOptions.length, 1)
            compare(panel.sceneOptions[0].text, "Cut-in")
            compare(panel.verdict.judgement, "未通过 · 检测到碰撞")
            compare(panel.verdict.conclusion, "检测到碰撞，请优先查看关键事件并回溯对应时刻。")
            compare(panel.totalScoreText, "91.3")
            verify(Qt.colorEqual(panel.totalScoreColor, panel.tone("red")))
            // safety, efficiency, comfort first, then the others as given.
            compare(panel.dimensions.map(function(d) { return d.id }), ["safety", "efficiency", "comfort", "custom"])
            // 60 key events counted, 50 shown; the data-quality note never counts.
            compare(panel.keyEvents.length, 60)
            compare(panel.shownEvents.length, 50)
            compare(panel.keyEvents[0].severity, "critical")
            compare(panel.keyEvents[0].simulationTimeMs, 3000)
            compare(Evaluation.eventTypeSummary(panel.keyEvents),
                    "碰撞：30 条，闯红灯：0 条，碰撞时间（TTC）过小：0 条，后侵入时间（PET）过短：0 条，诱发后车急刹：0 条，车道偏离：30 条")
            compare(Evaluation.routeName(panel.vehicle), "Ego route")
            panel.selectSection("events")
            verify(panel.children.length > 0)
        }

        function test_scenesAndVehicles() {
            show({ sceneName: "Morning", vehicleItems: [
                       vehicle("ego-7", "s1", { fragmentSceneId: 4.4 }),
                       vehicle("ego-9", "s2", { egoId: "5", vehicleName: "车辆 #9", vehicleId: "9" }),
                       vehicle("ego-3", "s2", { egoId: "-3", vehicleId: "3" }),
                       { scope: "run", vehicleKey: "x", sceneInstanceId: "s3" }] })
            compare(panel.sceneOptions.map(function(o) { return o.text }), ["场景 1 · 片段 #4", "场景 2"])
            compare(panel.activeScene, "s1")
            panel.selectedSceneInstanceId = "s2"
            compare(panel.vehicleOptions.map(function(o) { return o.text }),
                    ["被测主车（ID：9）", "虚拟小客车（WSAD控制）（ID：3）"])
            compare(panel.vehicle.vehicleKey, "ego-9")
            panel.selectedVehicleResultId = "ego-3|s2"
            compare(panel.vehicle.vehicleKey, "ego-3")
            // A new result starts over.
            panel.selectedSection = "quality"
            controller.evaluationResult = { sceneName: "Other", vehicleItems: [vehicle("ego-1", "t1")] }
            compare(panel.selectedSection, "overview")
            compare(panel.activeScene, "t1")
        }

        function test_missionCompletion_data() {
            return [{ tag: "99.999 completes", score: 99.999, judgement: "通过" },
                    { tag: "99.99 does not", score: 99.99, judgement: "未通过 · 未完成任务" }]
        }

        function test_missionCompletion(data) {
            var v = vehicle("ego-7", "s1")
            v.dimensionItems[3].metricItems[0].score = data.score
            show({ vehicleItems: [v] })
            compare(panel.verdict.judgement, data.judgement)
        }

        // A red lamp passed fails the vehicle and names itself, after an
        // unfinished mission.
        function test_redLight_data() {
            return [{ tag: "one red lamp", lamps: 1, score: 100, judgement: "未通过 · 闯红灯" },
                    { tag: "none", lamps: 0, score: 100, judgement: "通过" },
                    { tag: "and mission not completed", lamps: 2, score: 0, judgement: "未通过 · 未完成任务" }]
        }

        function test_redLight(data) {
            var v = vehicle("ego-7", "s1", { passed: data.lamps === 0 })
            v.dimensionItems[2].metricItems.push({ id: "redLight", name: "闯红灯", value: data.lamps, unit: "次",
                                                   score: Math.max(0, 100 - 50 * data.lamps) })
            v.dimensionItems[3].metricItems[0].score = data.score
            show({ vehicleItems: [v] })
            compare(panel.verdict.judgement, data.judgement)
        }

        function test_formats_data() {
            return [
                { tag: "count", text: Evaluation.valueWithUnit(3.6, "次"), expected: "4 次" },
                { tag: "small", text: Evaluation.valueWithUnit(0.01234, ""), expected: "0.012" },
                { tag: "plain", text: Evaluation.valueWithUnit(12.3456, "m"), expected: "12.35 m" },
                { tag: "large", text: Evaluation.valueWithUnit(1234.5, "m"), expected: "1235 m" },
                { tag: "boolean", text: Evaluation.valueWithUnit(false, ""), expected: "未达成" },
                { tag: "missing metric", text: Evaluation.metricValueText(null), expected: "数据不足" },
                { tag: "unavailable", text: Evaluation.metricValueText({ id: "x", available: false, value: 2 }),
                  expected: "数据不足" },
                { tag: "travel time anyway", text: Evaluation.metricValueText({ id: "travelTime", available: false,
                                                                               value: 2, unit: "s" }),
                  expected: "2.00 s" },
                { tag: "event boolean", text: Evaluation.eventValueText({ value: true, unit: "" }), expected: "是" },
                { tag: "event number", text: Evaluation.eventValueText({ value: 1.234, unit: "s" }), expected: "1.23 s" },
                { tag: "threshold", text: Evaluation.eventThresholdText({ thresholdValue: 1.5, unit: "s" }),
                  expected: "1.50 s" },
                { tag: "no threshold", text: Evaluation.eventThresholdText({ thresholdValue: "x" }), expected: "--" },
                { tag: "position", text: Evaluation.eventPosition({ otherPositionX: 1, otherPositionY: 2.556 }, "other"),
                  expected: "(1.00, 2.56)" },
                { tag: "half position", text: Evaluation.eventPosition({ egoPositionX: 1 }, "ego"), expected: "--" },
                { tag: "seconds", text: Evaluation.durationText(59.94), expected: "59.9 秒" },
                { tag: "minutes", text: Evaluation.durationText(125.25), expected: "2 分 5.3 秒" },
                { tag: "negative", text: Evaluation.durationText(-1), expected: "--" },
                { tag: "actual TTC pending", text: Evaluation.actualTtcText({ actualTtcAvailable: false }),
                  expected: "待计算" },
                { tag: "region mean", text: Evaluation.conflictPointText({ interactionRegion: [
                      { xMeters: 0, yMeters: 0 }, { xMeters: 2, yMeters: 4 }, { xMeters: "x", yMeters: 1 }] }),
                  expected: "(1.00, 2.00)" },
                { tag: "completeness", text: Evaluation.completenessText(0.98765), expected: "98.8%" },
                { tag: "manual end", text: Evaluation.manualEndText("Manual stop"), expected: "是" },
                { tag: "explanation", text: Evaluation.interactionExplanation({ status: "searching" }),
                  expected: "仿真结束前未形成可计算的交互区域。" },
                { tag: "unknown type", text: Evaluation.eventTypeLabel("custom"), expected: "custom" }
            ]
        }

        function test_formats(data) {
            compare(data.text, data.expected)
        }

        function findChild(object, name) {
            for (var i = 0; i < object.children.length; ++i) {
                var child = object.children[i]
                if (child.objectName === name)
                    return child
                var inner = findChild(child, name)
                if (inner)
                    return inner
            }
            return null
        }

        // Beside the vehicle shown, the whole run's verdict when it judged
        // several: a keyboard car passing while the one put beside it crashed.
        function test_runVerdictBesideTheVehicle() {
            var line = findChild(panel, "evaluationRunVerdict")
            var crashed = vehicle("ego-2000000001", "s1", { egoId: "-3", vehicleId: "2000000001", collision: true,
                                                           passed: false, score: 0, grade: "E" })
            show({ summary: { score: 40, passed: false, collision: true, judgement: "未通过 · 检测到碰撞" },
                   vehicleItems: [vehicle("ego-7", "s1", { score: 80 }), crashed] })
            compare(panel.totalScoreText, "80.0")
            compare(panel.verdict.judgement, "通过")
            verify(line.visible)
            compare(line.text, "本次运行 2 辆被测车：40.0 / 100 未通过 · 检测到碰撞")
            show({ summary: { score: 80, passed: true, judgement: "通过" }, vehicleItems: [vehicle("ego-7", "s1")] })
            verify(!line.visible)
        }

        function test_buttonsOpenTheResult() {
            var report = findChild(panel, "openReportButton")
            verify(!report.enabled)
            show({ archivePath: "/r/run", vehicleItems: [vehicle("ego-7", "s1")] })
            verify(report.enabled)
            mouseClick(report)
            panel.selectSection("quality")
            var directory = findChild(panel, "openDirectoryButton")
            waitForRendering(panel)
            mouseClick(directory)
            compare(controller.opened, ["report", "directory"])
            compare(Evaluation.participantCounts({ egoVehicleCount: 1.4, backgroundMotorVehicleCount: -2,
                                                   pedestrianCount: 3 }).total, 4)
        }
    }
}
