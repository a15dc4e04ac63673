import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/trajectories"
import "qrc:/TrovaAutoUi/qml/workspace/continuous"
import "qrc:/TrovaAutoUi/qml/workspace/trajectories/AutoTrajectoryImport.js" as Import

// The trajectory import wizard and the continuous scene editor over a
// controller that records what they call.
Item {
    id: scene
    width: 1000
    height: 800

    QtObject {
        id: controller

        property var calls: []
        property var participantTrajectoryImportSummary: ({})
        // The workbench's own rows of a preview, fed as its controller feeds
        // them.
        readonly property QtObject trajectoryPreviewRows: trovaAutoUiBridge.workspaceController.trajectoryPreviewRows
        property var trajectoryReadProgress: ({ reading: false, bytesRead: 0, bytesTotal: 0 })
        property bool previewSucceeds: true
        property bool importSucceeds: true
        property string refusal: ""
        property string lastUserMessage: ""
        property string lastUserMessageLevel: "info"
        signal userMessageChanged()
        function setUserMessage(message, level) {
            lastUserMessage = message
            lastUserMessageLevel = level
            userMessageChanged()
        }
        property bool sceneDraftActive: true
        property bool sceneEditLocked: false
        property string currentSceneType: "continuous"
        property string selectedSceneId: "continuous:5"
        readonly property string sceneDraftType: sceneDraftData.draftType || ""
        property var sceneDraftData: ({ draftType: "continuous", infiniteLoop: false,
                                        segments: [{ fragmentSceneId: 1, fragmentRevision: 11, fragmentName: "A" },
                                                   { fragmentSceneId: 2, fragmentRevision: 22, fragmentName: "B" },
                                                   { fragmentSceneId: 3, fragmentRevision: 33, fragmentName: "C",
                                                     currentRevision: 34 }] })
        property var continuousSceneItems: []
        property var fragmentRevisionItems: [
            { sceneId: 1, revision: 11, name: "A", executiveRoutingItems: [{ name: "e1", value: 101 }] },
            { sceneId: 2, revision: 22, name: "B", executiveRoutingItems: [] },
            { sceneId: 3, revision: 33, name: "C", executiveRoutingItems: [] },
            { sceneId: 4, revision: 44, name: "D", executiveRoutingItems: [] },
            { sceneId: 5, revision: 55, name: "E", executiveRoutingItems: [] }]
        property var scenePlacementItems: [{ sceneType: "fragment", sceneId: 5, folderId: 0, orderIndex: 0 },
                                           { sceneType: "fragment", sceneId: 4, folderId: 0, orderIndex: 1 }]
        property var sceneFolderItems: []

        function record(name, args) { calls = calls.concat([{ name: name, args: args }]) }
        function chooseExternalTrajectoryFile() { record("choose", []); return "/data/run 1.csv" }
        function inspectExternalTrajectoryCsv(path) {
            return { valid: true, message: "已读取 4 个 CSV 字段。", columns: ["OBJECT_ID", "time", "x", "y"] }
        }
        property bool sampleChosen: true
        signal externalTrajectorySampleReported()
        function saveExternalTrajectorySample() {
            record("sample", [])
            if (sampleChosen) {
                setUserMessage("外部轨迹样例已保存：/tmp/样例.csv", "info")
                externalTrajectorySampleReported()
            }
            return sampleChosen
        }
        function cancelTrajectoryRead() { record("cancel", []); return true }
        function requestTrajectoryCommand(key, payload) {
            if (key === "trajectory.preview")
                trajectoryPreviewRows.clearModes()
            payload.trajectoryModes = trajectoryPreviewRows.trajectoryModes(payload.participantKind)
            return requestEditCommand(key, payload)
        }
        function requestEditCommand(key, payload) {
            record(key, [payload])
            if (key === "trajectory.preview" && previewSucceeds) {
                participantTrajectoryImportSummary = { participantKind: "mixed", preview: {
                    motorObjectCount: 1, nonMotorObjectCount: 0, records: [
                        { participantType: "bus", objectId: "p", timeMs: 0, x: 0, y: 0 },
                        { participantType: "motor", objectId: "m", timeMs: 1000, x: 0, y: 0 },
                        { participantType: "bus", objectId: "p", timeMs: 3000, x: 3, y: 4 },
                        { participantType: "motor", objectId: "m", timeMs: 2000, x: 6, y: 8 }] } }
                trajectoryPreviewRows.showSummary(participantTrajectoryImportSummary)
            }
            var done = key === "trajectory.preview" ? previewSucceeds
                     : key === "trajectory.import" ? importSucceeds : true
            setUserMessage(done ? "已完成" : refusal, done ? "info" : "warning")
            return done
        }
        property bool appliesMoves: false
        function moveContinuousDraftSegment(from, to) {
            record("move", [from, to])
            if (appliesMoves) {
                var segments = sceneDraftData.segments.slice()
                segments.splice(to, 0, segments.splice(from, 1)[0])
                sceneDraftData = Object.assign({}, sceneDraftData, { segments: segments })
            }
            return true
        }
        property bool appliesAdds: false
        function addContinuousDraftSegment(id) {
            record("add", [id])
            if (appliesAdds)
                sceneDraftData = Object.assign({}, sceneDraftData, {
                    issues: [], segments: sceneDraftData.segments.concat([{ fragmentSceneId: id, fragmentName: "#" + id }])
                })
            return true
        }
        function updateSceneDraft(payload) { record("update", [payload]); return true }
        function updateContinuousDraftSegment(index, payload) { record("segment", [index, payload]); return true }
        function removeContinuousDraftSegment(index) { record("remove", [index]); return true }
    }

    AutoTrajectoryImportDialog {
        id: wizard
        workspaceController: controller
        fragmentSceneId: 7
    }

    AutoContinuousSceneEditor {
        id: editor
        width: 600
        height: 700
        workspaceController: controller
    }

    TestCase {
        name: "TrajectoryImport"
        when: windowShown

        function init() { controller.calls = [] }

        function test_mappingMarksAndSteps() {
            wizard.openForParticipant("mixed")
            compare(wizard.stepKey, "upload")
            verify(!wizard.stepAvailable("mapping"))
            wizard.chooseFile()
            verify(wizard.stepAvailable("mapping"))
            compare(Import.mappingMark(wizard.csvColumns, "object_id"), "✓")
            compare(Import.mappingMark(wizard.csvColumns, "heading"), "×")
            compare(Import.mappingMark(wizard.csvColumns, ""), "—")
            verify(wizard.stepAvailable("align"))
            wizard.setMapping("y", "")
            verify(!wizard.stepAvailable("align"))
            wizard.setMapping("y", "y")
            wizard.offsetXText = "1.234"
            verify(!wizard.stepAvailable("confirm"))
            wizard.offsetXText = "-1.5"
            verify(wizard.stepAvailable("confirm"))
            wizard.close()
        }

        // Rows by type, then first appearance; other types are pedestrians;
        // the import carries the chosen modes and the tab follows the counts.
        function test_previewRowsAndImport() {
            wizard.openForParticipant("mixed")
            wizard.chooseFile()
            wizard.stepKey = "align"
            wizard.next()
            compare(wizard.stepKey, "confirm")
            compare(wizard.resultCount, 2)
            var rows = [wizard.resultRow(0), wizard.resultRow(1)]
            compare(rows[0].objectId, "m")
            compare(rows[0].typeLabel, "机动车")
            compare(rows[1].participantType, "pedestrian")
            compare(rows[1].typeLabel, "行人")
            compare(rows[1].length, 5)
            compare(rows[0].startTime, 1)
            compare(rows[0].endTime, 2)
            compare(rows[0].pointCount, 2)
            var preview = controller.calls[controller.calls.length - 1].args[0]
            compare(preview.batchName, "run 1")
            compare(preview.offsetX, 0)
            compare(preview.headingConvention, "y_axis_clockwise")
            wizard.setMode(0, "timestamp_exact")
            compare(wizard.trajectoryModes[rows[0].key], "timestamp_exact")
            compare(wizard.resultRow(0).executionMode, "timestamp_exact")
            var shown = ""
            wizard.imported.connect(function(tab) { shown = tab })
            wizard.next()
            var sent = controller.calls[controller.calls.length - 1]
            compare(sent.name, "trajectory.import")
            compare(sent.args[0].trajectoryModes[0].executionMode, "timestamp_exact")
            compare(sent.args[0].trajectoryModes[1].executionMode, "trajectory_follow")
            compare(shown, "motor")
        }

        // A host that sends one row per object in place of the points.
        function test_previewRowsPerObject() {
            var model = controller.trajectoryPreviewRows
            model.showSummary({ participantKind: "mixed", preview: { objects: [
                { participantType: "bus", objectId: "p", pointCount: 2, firstTimeMs: 0, lastTimeMs: 3000,
                  pathLengthMeters: 5 },
                { participantType: "motor", objectId: "m", pointCount: 1000, firstTimeMs: 1000, lastTimeMs: 2000,
                  pathLengthMeters: 10 }] } })
            compare(model.count, 2)
            var rows = [model.row(0), model.row(1)]
            compare(rows[0].objectId, "m")
            compare(rows[0].pointCount, 1000)
            compare(rows[0].startTime, 1)
            compare(rows[0].endTime, 2)
            compare(rows[0].length, 10)
            compare(rows[1].participantType, "pedestrian")
            compare(rows[1].executionMode, "trajectory_follow")
        }

        // While the host reads the file: a bar, "停止读取", and no step
        // or close until the read ends.
        function test_readingShowsProgressAndStops() {
            wizard.openForParticipant("mixed")
            tryCompare(wizard, "opened", true)
            wizard.chooseFile()
            wizard.stepKey = "align"
            controller.trajectoryReadProgress = { reading: true, bytesRead: 25, bytesTotal: 100 }
            var bar = findChild(wizard.contentItem, "readProgressBar")
            var stop = findChild(wizard.contentItem, "stopReadingButton")
            verify(bar.visible && stop.visible)
            compare(bar.value, 25)
            compare(bar.to, 100)
            verify(!findChild(wizard.contentItem, "nextButton").enabled)
            verify(!findChild(wizard.contentItem, "cancelButton").enabled)
            mouseClick(stop)
            compare(controller.calls[controller.calls.length - 1].name, "cancel")
            controller.trajectoryReadProgress = { reading: false, bytesRead: 0, bytesTotal: 0 }
            verify(!bar.visible && !stop.visible)
            verify(findChild(wizard.contentItem, "nextButton").enabled)
            wizard.close()
        }

        // A refused preview stays on the correction step with no result and
        // says why in the dialog; so does a refused import, back on that step.
        function test_refusedPreview() {
            controller.previewSucceeds = false
            controller.refusal = "对象“a”的时间戳 0 s 重复（第 3 行）。"
            wizard.openForParticipant("mixed")
            wizard.chooseFile()
            wizard.stepKey = "align"
            var status = findChild(wizard.contentItem, "importStatus")
            compare(status.text, "")
            mouseClick(findChild(wizard.contentItem, "nextButton"))
            compare(wizard.stepKey, "align")
            verify(!wizard.resultReady)
            compare(status.text, controller.refusal)
            verify(status.visible)

            controller.previewSucceeds = true
            controller.importSucceeds = false
            controller.refusal = "第 5 行：“横坐标（m）”的值“abc”不是有限数值。"
            mouseClick(findChild(wizard.contentItem, "nextButton"))
            compare(wizard.stepKey, "confirm")
            compare(status.text, "")
            mouseClick(findChild(wizard.contentItem, "nextButton"))
            compare(wizard.stepKey, "align")
            compare(status.text, controller.refusal)
            controller.importSucceeds = true
            wizard.close()
        }

        // The types the file may name are shown under their field, and the
        // axes on the correction step; the sample's save is reported here,
        // its cancellation is not.
        function test_typesAxesAndSample() {
            wizard.openForParticipant("mixed")
            wizard.chooseFile()
            wizard.stepKey = "mapping"
            var rule = findChild(wizard.contentItem, "rule_participant_type")
            verify(rule.visible)
            verify(rule.text.indexOf("机动车/非机动车/行人") >= 0)
            verify(!findChild(wizard.contentItem, "rule_speed").visible)
            wizard.stepKey = "align"
            verify(findChild(wizard.contentItem, "axesNote").text.indexOf("路网坐标") >= 0)
            wizard.stepKey = "upload"
            var status = findChild(wizard.contentItem, "importStatus")
            controller.sampleChosen = false
            controller.setUserMessage("older", "warning")
            mouseClick(findChild(wizard.contentItem, "downloadSampleButton"))
            compare(status.text, "")
            controller.sampleChosen = true
            mouseClick(findChild(wizard.contentItem, "downloadSampleButton"))
            compare(status.text, "外部轨迹样例已保存：/tmp/样例.csv")
            wizard.close()
        }
    }

    TestCase {
        name: "ContinuousSceneEditor"
        when: windowShown

        // The wizard's modal overlay is gone before the editor is used, and
        // a press is never taken for the second click of a double click.
        function init() {
            wizard.close()
            tryCompare(wizard, "visible", false)
            wait(Qt.styleHints.mouseDoubleClickInterval + 100)
            controller.calls = []
        }

        // A test that changes the draft leaves it here for cleanup().
        property var savedDraft: null

        function cleanup() {
            controller.appliesAdds = false
            if (savedDraft)
                controller.sceneDraftData = savedDraft
            savedDraft = null
        }

        function handle(index) { return findChild(editor, "dragHandle_" + index) }

        // Pressed on the row's handle, moved and released over the list; the
        // pointer leaves the list first, so that no handle's tool tip is up.
        function drag(index, offsets, settle) {
            mouseMove(editor, editor.width - 2, editor.height - 2)
            wait(50)
            var h = handle(index)
            verify(h !== null)
            var list = findChild(editor, "segmentList")
            var start = h.mapToItem(list, 4, 8)
            mousePress(h, 4, 8)
            for (var i = 0; i < offsets.length; ++i)
                mouseMove(list, start.x, start.y + offsets[i], -1, Qt.LeftButton)
            mouseRelease(list, start.x, start.y + offsets[offsets.length - 1])
            if (settle !== false)
                wait(200)
        }

        function test_offeredScenes() {
            var groups = editor.offeredGroups
            compare(groups.length, 1)
            compare(groups[0].title, "单场景")
            compare(groups[0].scenes.map(function(s) { return s.sceneId }), [5, 4])
        }

        // The first scene added takes the draft's only issue away; the rows
        // left do not move, so "+" clicked twice in one place adds the scene
        // that took the first one's row.
        function test_offeredRowsStayUnderThePointer() {
            savedDraft = controller.sceneDraftData
            controller.sceneDraftData = { draftType: "continuous", infiniteLoop: false, segments: [],
                                          issues: [{ message: "连续场景还没有片段式场景，请从左侧加入片段式场景。" }] }
            controller.appliesAdds = true
            var plus = findChild(editor, "addSegment_5")
            verify(plus)
            waitForRendering(editor)
            var point = plus.mapToItem(editor, plus.width / 2, plus.height / 2)
            mouseClick(editor, point.x, point.y)
            waitForRendering(editor)
            wait(Qt.styleHints.mouseDoubleClickInterval + 100)
            mouseClick(editor, point.x, point.y)
            compare(controller.calls.map(function(call) { return call.args[0] }), [5, 4])
        }

        function test_dragMovesOnce() {
            drag(0, [8, 16, 32, 48, 64])
            compare(controller.calls.length, 1)
            compare(controller.calls[0].name, "move")
            compare(controller.calls[0].args, [0, 2])
        }

        // Dropped 14 pixels short of its new slot, the row rebuilt for the
        // new order starts where it was let go and glides into the slot.
        function test_droppedRowGlidesIntoPlace() {
            var segments = controller.sceneDraftData.segments
            controller.appliesMoves = true
            drag(0, [8, 16, 32, 50], false)
            var row = findChild(editor, "segmentRow_2")
            compare(controller.calls[0].args, [0, 2])
            compare(editor.segments[2].fragmentName, "A")
            verify(row.glideOffset < -5)
            verify(Math.abs(row.y + row.glideOffset - 50) < 6)
            tryCompare(row, "glideOffset", 0)
            compare(row.y, 64)
            controller.appliesMoves = false
            controller.sceneDraftData = Object.assign({}, controller.sceneDraftData, { segments: segments })
        }

        function test_dragBackToStartCommitsNothing() {
            drag(1, [10, 30, 0])
            compare(controller.calls.length, 0)
        }

        function test_policyAndRevision() {
            findChild(editor, "infiniteLoopButton").clicked()
            compare(controller.calls[0].args[0], { infiniteLoop: true, loopCount: 1, sequencePolicy: "ordered" })
            findChild(editor, "acknowledgeRevision_2").clicked()
            compare(controller.calls[1].name, "segment")
            compare(controller.calls[1].args, [2, { fragmentRevision: 34 }])
        }
    }
}
