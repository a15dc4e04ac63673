import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/results"

// "评价数据" over a controller that answers as the workspace's does: what it
// shows for a result without anything to judge, and where the answers of
// its buttons appear.
Item {
    id: scene
    width: 1200
    height: 800

    QtObject {
        id: controller

        property var evaluationResult: ({})
        property string lastUserMessage: ""
        property string lastUserMessageLevel: ""
        property ListModel resultArchiveModel: ListModel {}
        signal userMessageChanged()

        function tell(message, level) {
            lastUserMessage = message
            lastUserMessageLevel = level
            userMessageChanged()
            return false
        }
        function refreshEvaluationArchives() {}
        function releaseEvaluationArchiveSelection() {}
        function selectEvaluationArchive(path) { return true }
        function removeEvaluationArchive(path) { return tell("文件占用，移除失败", "warning") }
        function clearEvaluationArchives() { return tell("当前没有可清空的评价历史", "warning") }
        function openResultReport() { return tell("系统无法打开评价报告。", "error") }
        function openResultDirectory() { return tell("系统无法打开结果目录。", "error") }
    }

    AutoEvaluationHistoryDialog {
        id: dialog
        workspaceController: controller
        pageWidth: scene.width
        pageHeight: scene.height
    }

    TestCase {
        name: "EvaluationHistoryDialog"
        when: windowShown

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

        function vehicle() {
            return { scope: "scene", vehicleKey: "ego-7", sceneInstanceId: "s1", vehicleId: "7", egoId: "-1",
                     passed: true, score: 90, grade: "A", dimensionItems: [] }
        }

        function cleanup() {
            controller.resultArchiveModel.clear()
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        // A run without evaluation leaves a result that is ready but holds
        // nothing: no score to fail.
        function test_resultWithNothingToJudge_data() {
            return [
                { tag: "empty", result: { state: "ready", summary: {}, vehicleItems: [] }, shown: false },
                { tag: "no summary key", result: { state: "warning" }, shown: false },
                { tag: "a summary", result: { state: "ready", summary: { score: 50 } }, shown: true },
                { tag: "a vehicle", result: { state: "ready", summary: {}, vehicleItems: [vehicle()] }, shown: true },
                { tag: "an error", result: { state: "error", summary: { score: 50 } }, shown: false }
            ]
        }

        function test_resultWithNothingToJudge(data) {
            controller.evaluationResult = data.result
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "evaluationPanel").visible, data.shown)
            compare(textItem(dialog.contentItem, "没有评价数据").visible, !data.shown)
        }

        // The answers of its buttons show in the dialog, over which the
        // page's own message line cannot be seen.
        function test_answersShowInTheDialog() {
            controller.evaluationResult = { state: "ready", archivePath: "/r/run", summary: { score: 90 },
                                            vehicleItems: [vehicle()] }
            dialog.open()
            tryCompare(dialog, "opened", true)
            var line = findChild(dialog.contentItem, "evaluationHistoryMessage")
            verify(!line.visible)
            var report = findChild(dialog.contentItem, "openReportButton")
            waitForRendering(report)
            mouseClick(report)
            tryCompare(line, "visible", true)
            compare(line.text, "系统无法打开评价报告。")
            compare(line.level, "error")
            var panel = findChild(dialog.contentItem, "evaluationPanel")
            panel.selectSection("quality")
            var directory = findChild(dialog.contentItem, "openDirectoryButton")
            waitForRendering(directory)
            mouseClick(directory)
            tryCompare(line, "text", "系统无法打开结果目录。")
            // What the page says meanwhile is not the dialog's answer.
            controller.tell("已进入主车路径创建状态（车道级）。", "info")
            compare(line.text, "系统无法打开结果目录。")
            controller.resultArchiveModel.append({ id: "/r/run", name: "Cut-in", type: "evaluation-result",
                                                    timestamp: "2024-01-01 00:00:00" })
            var clear = findChild(dialog.contentItem, "clearHistoryButton")
            tryCompare(clear, "enabled", true)
            waitForRendering(clear)
            mouseClick(clear)
            compare(line.text, "当前没有可清空的评价历史")
            compare(line.level, "warning")
            // Opened again, it starts without an answer.
            dialog.close()
            tryCompare(dialog, "visible", false)
            dialog.open()
            tryCompare(dialog, "opened", true)
            verify(!line.visible)
        }
    }
}
