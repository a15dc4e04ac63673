import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace"

// The monitor panel of a run over the scriptable host window: its titles
// and tabs, the charts of the selected vehicle, the TTC table's tool tip.
Item {
    id: scene
    width: 1500
    height: 860

    Component {
        id: pageComponent

        AutoWorkspacePage {
            anchors.fill: parent
        }
    }

    Component {
        id: recorderComponent

        QtObject {
            property bool lightTheme: false
            property string applicationVersion: "1.0"
            signal globalShortcutRequested(string shortcut)

            function recordGlobalShortcut(shortcut, source) {}
            function evaluationPendingForClose() { return false }
        }
    }

    WorkspacePageCase {
        id: test

        name: "AutoWorkspaceMonitor"
        when: windowShown

        function openRunningPage(editorData) {
            workbench = workbenches.create()
            if (editorData)
                workbench.setAnswer("editor.read", { success: true, data: editorData })
            verify(workbench.openProject(workbenches.runLibrary()))
            var bridge = workbench.bridge
            var page = createTemporaryObject(pageComponent, scene, {
                workspaceController: bridge.workspaceController,
                canvasController: bridge.canvasController,
                uiBridge: createTemporaryObject(recorderComponent, scene)
            })
            verify(page)
            controller().selectScene("scene:1")
            tryCompare(page, "canvasOverlayVisible", false)
            return page
        }

        function runtime(timeMs, ttcItems) {
            return {
                valid: true, simulationRunning: true, simulationPaused: false, simulationMode: "preview",
                runGeneration: 1, simulationTimeMs: timeMs, snapshotTimestampMs: timeMs * 10,
                vehicleItems: [
                    { id: "7", rawId: 7, hasStatus: true, speed: 10 + timeMs / 1000, acce: 0.5,
                      hasFrontVehicle: true, frontVehicleId: "8", frontVehicleGap: 12, trovaAutoVehicleRole: "ego" },
                    { id: "8", rawId: 8, hasStatus: true, speed: 9, acce: 0 }
                ],
                triggerTtcItems: ttcItems || [],
                egoVehicleRunningCount: 1, egoVehicleCreatedCount: 1,
                backgroundMotorVehicleRunningCount: 1, backgroundMotorVehicleCreatedCount: 3
            }
        }

        function texts(root) {
            var found = []
            var walk = function(node) {
                if (node.text !== undefined && typeof node.text === "string")
                    found.push(node.text)
                for (var i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(root)
            return found
        }

        // The first item below the root that shows the text.
        function textItem(root, wanted) {
            if (root.text === wanted)
                return root
            for (var i = 0; i < root.children.length; ++i) {
                var found = textItem(root.children[i], wanted)
                if (found)
                    return found
            }
            return null
        }

        function test_titlesTabsAndCharts() {
            var page = openRunningPage()
            workbench.reportRuntime(runtime(1000))
            workbench.reportRuntime(runtime(2000))
            tryCompare(controller(), "simulationState", "PreviewRunning")
            var panel = item(page, "runMonitorPanel")
            tryVerify(function() { return panel.visible })
            var shown = texts(item(page, "workspaceRightPanel"))
            verify(shown.indexOf("仿真监控") >= 0)
            compare(item(page, "rightTab_metrics").text, "总体状态")
            compare(item(page, "rightTab_vehicles").text, "单车数据")
            verify(shown.indexOf("触发器 TTC") >= 0)
            verify(shown.indexOf("碰撞事件") >= 0)
            verify(shown.indexOf("暂无碰撞事件") >= 0)
            tryVerify(function() { return controller().metricModel.rowCount() === 11 })

            // "车辆统计": each kind of participant, running now and created so far.
            var counts = item(page, "participantCountTableList")
            tryCompare(counts, "count", 4)
            waitForRendering(counts)
            var countTexts = texts(item(page, "participantCountTable"))
            for (var c = 0; c < 7; ++c)
                verify(countTexts.indexOf(["车辆统计", "车辆类型", "实时", "累计", "主车", "背景机动车", "3"][c]) >= 0,
                       "count table shows " + c)
            compare(texts(counts.itemAtIndex(1)), ["背景机动车", "1", "3"])

            mouseClick(item(page, "rightTab_vehicles"))
            compare(controller().monitorTab, "vehicles")
            compare(controller().selectedMetricVehicleId, "7")
            var speed = item(page, "chartCanvas_speed")
            tryVerify(function() { return speed.drawnPoints === 2 }, 5000, "speed line drawn")
            tryVerify(function() { return item(page, "chartCanvas_frontVehicleGap").drawnPoints === 2 })
            compare(item(page, "vehicleChartHeader").text, "当前车辆 ID 7")

            // The other vehicle picked in the list: its charts.
            mouseClick(item(page, "vehicleRow_8"))
            compare(controller().selectedMetricVehicleId, "8")
            tryVerify(function() { return item(page, "chartCanvas_frontVehicleGap").drawnPoints === 0 })
            tryVerify(function() { return speed.drawnPoints === 2 })
        }

        // The rate of the run in the status bar: the network's, 20 when the
        // editor data has none or 0.
        function test_statusBarRate_data() {
            return [
                { tag: "absent", editorData: {}, text: "仿真精度：20 FPS" },
                { tag: "zero", editorData: { simulationAccuracy: 0 }, text: "仿真精度：20 FPS" },
                { tag: "the network's", editorData: { simulationAccuracy: 50 }, text: "仿真精度：50 FPS" }
            ]
        }

        function test_statusBarRate(data) {
            var page = openRunningPage(data.editorData)
            workbench.reportRuntime(runtime(1000))
            tryCompare(controller(), "simulationState", "PreviewRunning")
            var bar = item(page, "workspaceStatusBar")
            tryVerify(function() { return bar.runTexts.length === 4 })
            compare(bar.runTexts[2], data.text)
            verify(texts(bar).indexOf(data.text) >= 0)

            // A later refresh changes the texts of the same pills.
            var timePill = textItem(bar, "仿真时间：1.00s")
            verify(timePill)
            workbench.reportRuntime(runtime(2000))
            tryCompare(timePill, "text", "仿真时间：2.00s")
            compare(textItem(bar, "仿真时间：2.00s"), timePill)
        }

        // "停止仿真" with an evaluation to come: "评价计算" shows before the
        // stop is sent and stays while the host calculates; the result
        // closes it and opens the history on itself.
        function test_stopWaitsForTheEvaluation() {
            var page = openRunningPage()
            workbench.reportRuntime(runtime(1000))
            tryCompare(controller(), "simulationState", "PreviewRunning")
            verify(controller().evaluationExpectedAfterStop())
            var shownBeforeStop = false
            page.evaluationFlow.waitingChanged.connect(function() {
                if (page.evaluationFlow.waiting && sent("sim.stop").length === 0)
                    shownBeforeStop = true
            })
            mouseClick(item(page, "ribbonTool_stop"))
            tryVerify(function() { return sent("sim.stop").length === 1 })
            verify(shownBeforeStop)
            workbench.reportRuntime({
                valid: true, simulationRunning: false, simulationPaused: false, projectSessionToken: 7,
                runGeneration: 1, resultProjectSessionToken: 7, resultRunGeneration: 1, resultContractVersion: 3,
                resultRunId: "7-1", resultState: "finalizing", vehicleItems: []
            })
            tryCompare(controller(), "simulationState", "SimIdle")
            var waitDialog = findChild(page, "evaluationWaitDialog")
            verify(waitDialog)
            tryCompare(waitDialog, "opened", true)
            wait(600)
            verify(waitDialog.visible)
            verify(/^已等待：0 分 \d+\.\d\d 秒$/.test(item(waitDialog.contentItem, "evaluationWaitedText").text))
            // The user waits it out: no close button, Escape leaves it.
            var closeMark = textItem(waitDialog.header, "×")
            verify(!closeMark || !closeMark.visible, "a close button shows")
            keyClick(Qt.Key_Escape)
            wait(50)
            verify(waitDialog.visible)
            workbench.reportRuntime({ resultState: "ready", evaluationSummary: { score: 80, passed: true } })
            tryCompare(waitDialog, "visible", false)
            tryVerify(function() {
                var history = findChild(page, "evaluationHistoryDialog")
                return history !== null && history.visible
            })
        }

        function test_ttcToolTip() {
            var page = openRunningPage()
            workbench.reportRuntime(runtime(1000, [
                { name: "", targetTtcSeconds: 2.5, currentTtcAvailable: true, currentTtcSeconds: 3.25,
                  actualTtcAvailable: false, status: "limited", statusMessage: "third_party_safety_limit" },
                { name: "T2", targetTtcSeconds: "x", actualTtcAvailable: true, actualTtcSeconds: 1.5,
                  status: "completed" },
                // One that cannot work: listed, its reason in the operation log.
                { name: "T3", targetTtcSeconds: 2, currentTtcAvailable: false, actualTtcAvailable: false,
                  status: "error", statusMessage: "paths_do_not_cross" }
            ]))
            var table = item(page, "triggerTtcTable")
            var list = item(page, "triggerTtcTableList")
            tryCompare(list, "count", 3)
            waitForRendering(list)
            var shown = texts(list)
            verify(shown.indexOf("未命名触发器") >= 0)
            verify(shown.indexOf("2.50 s") >= 0)
            verify(shown.indexOf("3.25 s") >= 0)
            verify(shown.indexOf("待计算") >= 0)
            verify(shown.indexOf("控制受限") >= 0)
            verify(shown.indexOf("—") >= 0)
            verify(shown.indexOf("已完成") >= 0)
            verify(shown.indexOf("1.50 s") >= 0)

            var tip = item(page, "runMonitorPanel").toolTip
            var row = list.itemAtIndex(0)
            mouseMove(row, row.width * 0.9, row.height / 2)
            tryCompare(tip, "visible", true)
            compare(tip.tipText, "为保护其他交通参与者，背景车速度受到限制。")
            mouseMove(row, row.width * 0.1, row.height / 2)
            tryCompare(tip, "visible", false)
            row = list.itemAtIndex(1)
            mouseMove(row, row.width * 0.9, row.height / 2)
            tryCompare(tip, "visible", true)
            compare(tip.tipText, "本次交互已完成。")
            row = list.itemAtIndex(2)
            compare(texts(row).slice(0, 2).concat(texts(row).slice(4)), ["T3", "2.00 s", "错误"])
            mouseMove(row, row.width * 0.9, row.height / 2)
            tryCompare(tip, "visible", true)
            compare(tip.tipText, "触发器运行异常，请查看操作日志。")
        }
    }
}
