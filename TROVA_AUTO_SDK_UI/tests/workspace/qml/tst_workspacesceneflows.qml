import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace"

// The traffic-flow dialog with its composition editor and the car-following
// parameter dialog on the workspace page, with the real controllers over
// the scriptable host window.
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

    WorkspacePageCase {
        name: "AutoWorkspaceSceneFlows"
        when: windowShown

        // Route 8, a motor vehicle's, with the intervals (1, 600) and
        // (601, 1800), and two compositions named alike.
        function draft() {
            return { active: true, dirty: false, draftType: "fragment", sourceSceneId: 1, name: "Cut-in", egos: [],
                     participants: [{ routingId: 8, name: "车流", participantKind: "motor",
                                      dispatchIntervals: [
                                          { fromTime: 1, toTime: 600, vehicleCount: 100, vehicleCompositionId: 2,
                                            bForceDeparture: true },
                                          { fromTime: 601, toTime: 1800, vehicleCount: 300,
                                            vehicleCompositionId: 1, bForceDeparture: false }],
                                      availableVehicleCompositions: [
                                          { code: 2, name: "新建车型组成 2",
                                            details: [{ vehicleTypeCode: 5, proportion: 1 }] },
                                          { code: 1, name: "新建车型组成",
                                            details: [{ vehicleTypeCode: 5, proportion: 3 },
                                                      { vehicleTypeCode: 6, proportion: 1 }] }],
                                      availableVehicleTypes: [{ code: 5, name: "Car" }, { code: 6, name: "Bus" }] }],
                     motorVehicleTypes: [{ code: 5, name: "Car" }], nonmotorVehicleTypes: [] }
        }

        function openPage() {
            workbench = workbenches.create()
            var library = workbenches.sampleLibrary()
            library.roadBoundsValid = true
            verify(workbench.openProject(library))
            var answer = { success: true, message: "宿主完成", data: draft() }
            for (var key of ["scene.draft.begin", "scene.draft.read", "scene.draft.update", "scene.draft.checkpoint"])
                workbench.setAnswer(key, answer)
            var page = createTemporaryObject(pageComponent, scene, {
                workspaceController: workbench.bridge.workspaceController,
                canvasController: workbench.bridge.canvasController
            })
            verify(page)
            controller().selectScene("scene:1")
            verify(controller().sceneDraftActive)
            workbench.clearCommands()
            waitForRendering(page)
            return page
        }

        function spans(dialog) {
            return dialog.intervals.map(function(i) { return [i.fromTime, i.toTime] })
        }

        function test_intervalsChainWhenADurationChanges() {
            var page = openPage()
            var dialog = page.dialogs.trafficFlow.create()
            verify(!page.dialogs.openTrafficFlow(0))
            verify(!page.dialogs.openTrafficFlow(99))
            verify(page.dialogs.openTrafficFlow(8))
            tryVerify(function() { return dialog.opened })
            compare(dialog.title, "交通流配置")
            compare(spans(dialog), [[1, 600], [601, 1800]])

            // A duration typed and finished with Enter.
            var field = item(dialog.contentItem, "durationField_0")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            compare(spans(dialog), [[1, 300], [301, 1500]])
            for (var bad of ["0", "abc", ""]) {
                dialog.setDuration(1, bad)
                compare(spans(dialog), [[1, 300], [301, 1500]], bad)
            }
            dialog.removeInterval(0)
            compare(spans(dialog), [[1, 1200]])
            dialog.appendInterval()
            compare(spans(dialog), [[1, 1200], [1201, 2400]])
            compare(dialog.intervals[1].vehicleCount, 300)

            mouseClick(item(dialog.contentItem, "saveFlowButton"))
            var updates = sent("scene.draft.update")
            compare(updates.length, 1)
            compare(updates[0].payload.routingId, 8)
            compare(updates[0].payload.dispatchMode, 1)
            compare(updates[0].payload.dispatchTimes, [])
            compare(updates[0].payload.dispatchIntervals.length, 2)
            compare(updates[0].payload.dispatchIntervals[1],
                    { fromTime: 1201, toTime: 2400, vehicleCount: 300, vehicleCompositionId: 1,
                      bForceDeparture: false })
            tryVerify(function() { return !dialog.visible })
        }

        function test_unchangedFlowSendsNothing() {
            var page = openPage()
            var dialog = page.dialogs.trafficFlow.create()
            verify(page.dialogs.openTrafficFlow(8))
            tryVerify(function() { return dialog.opened })
            dialog.save()
            compare(sent("scene.draft.update").length, 0)
            tryVerify(function() { return !dialog.visible })
        }

        function test_newCompositionIsNumberedAfterTheExistingOnes() {
            var page = openPage()
            var dialog = page.dialogs.trafficFlow.create()
            verify(page.dialogs.openTrafficFlow(8))
            var editor = dialog.compositionEditor
            editor.openEditor()
            tryVerify(function() { return editor.opened })
            // Ordered by code: the first is code 1.
            compare(editor.selectedCode, 1)
            compare(editor.problem, "")
            editor.editedDetails = [{ vehicleTypeCode: 5, proportion: 1 }, { vehicleTypeCode: 5, proportion: 2 }]
            verify(editor.problem !== "")
            verify(!item(editor.contentItem, "saveCompositionButton").enabled)
            editor.select(editor.compositions[0])
            editor.createComposition()
            var saves = sent("vehicleComposition.save")
            compare(saves.length, 2)
            compare(saves[0].payload, { code: 1, name: "新建车型组成", participantKind: "motor",
                                        details: [{ vehicleTypeCode: 5, proportion: 3 },
                                                  { vehicleTypeCode: 6, proportion: 1 }] })
            compare(saves[1].payload, { code: 0, name: "新建车型组成 3", participantKind: "motor",
                                        details: [{ vehicleTypeCode: 5, proportion: 1 }] })
            compare(sent("scene.draft.read").length, 2)
        }

        function test_followingParametersAreSavedForTheChosenKind() {
            var page = openPage()
            workbench.setAnswer("modelParameter.read", {
                success: true, message: "已读取",
                data: { values: { "nonmotor.safeTimeInterval": 1, "nonmotor.maxAcce": 1.2, "w99.CC5": 0.35,
                                  "w99.CC4": -0.35 }, motorModelIndex: 3 } })
            mouseClick(item(page, "ribbonTool_modelParameters"))
            var selector = findChild(page, "modelParameterSelectorDialog")
            tryVerify(function() { return selector.opened })
            mouseClick(item(selector.contentItem, "modelChoice_following"))
            var dialog = page.dialogs.followingModelParameters.create()
            tryVerify(function() { return dialog.opened })
            compare(sent("modelParameter.read")[0].payload, { modelType: "following" })
            compare(dialog.title, "跟驰模型参数设置")
            compare(dialog.motorModelIndex, 3)

            // W99's CC5 drives CC4.
            dialog.setValue("w99.CC5", "1.5")
            compare(dialog.draftValues["w99.CC4"], -1.5)
            mouseClick(item(dialog.contentItem, "nonmotorModelRadio"))
            compare(dialog.motorModelIndex, 0)
            var field = item(dialog.contentItem, "parameter_nonmotor.safeTimeInterval")
            verify(item(dialog.contentItem, "parameter_nonmotor.maxAcce").readOnly)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_Period)
            keyClick(Qt.Key_5)
            mouseClick(item(dialog.contentItem, "modelParameterSaveButton"))
            var saves = sent("modelParameter.save")
            compare(saves.length, 1)
            compare(saves[0].payload.modelType, "following")
            compare(saves[0].payload.motorModelIndex, 0)
            compare(saves[0].payload.values["nonmotor.safeTimeInterval"], 2.5)
            compare(saves[0].payload.values["w99.CC5"], 1.5)
            compare(saves[0].payload.values["w99.CC4"], -1.5)
            tryVerify(function() { return !dialog.visible })

            // An empty field is refused by name and the dialog stays open.
            workbench.clearCommands()
            mouseClick(item(page, "ribbonTool_modelParameters"))
            tryVerify(function() { return selector.opened })
            mouseClick(item(selector.contentItem, "modelChoice_following"))
            tryVerify(function() { return dialog.opened })
            dialog.setValue("nonmotor.alfa", "")
            dialog.saveConfiguration()
            compare(sent("modelParameter.save").length, 0)
            compare(controller().lastUserMessage, "模型参数“非机动车 α”不能为空。")
            verify(dialog.visible)
            dialog.close()
        }

        function typeInto(field, keys) {
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < keys.length; ++i)
                keyClick(keys[i])
        }

        // A minus sign is typed where the range has negatives; a value
        // beyond the range stays as typed, its field says why, and "确定"
        // says it in the dialog without sending.
        function test_typedParametersSayWhyTheyAreRefused() {
            var page = openPage()
            workbench.setAnswer("modelParameter.read", {
                success: true, message: "已读取",
                data: { values: { "nonmotor.safeTimeInterval": 1, "w99.CC3": -8, "w99.CC5": 0.35 },
                        motorModelIndex: 3 } })
            mouseClick(item(page, "ribbonTool_modelParameters"))
            var selector = findChild(page, "modelParameterSelectorDialog")
            tryVerify(function() { return selector.opened })
            mouseClick(item(selector.contentItem, "modelChoice_following"))
            var dialog = page.dialogs.followingModelParameters.create()
            tryVerify(function() { return dialog.opened })
            mouseClick(item(dialog.contentItem, "motorModelRadio"))

            var cc3 = item(dialog.contentItem, "parameter_w99.CC3")
            typeInto(cc3, [Qt.Key_Minus, Qt.Key_5])
            compare(cc3.text, "-5")
            compare(dialog.draftValues["w99.CC3"], "-5")
            compare(item(dialog.contentItem, "parameterProblem_w99.CC3").text, "")
            typeInto(cc3, [Qt.Key_Minus, Qt.Key_1])
            compare(item(dialog.contentItem, "parameterProblem_w99.CC3").text, "应在 -10 到 -2 之间")
            typeInto(cc3, [Qt.Key_Minus, Qt.Key_3])

            mouseClick(item(dialog.contentItem, "nonmotorModelRadio"))
            var gap = item(dialog.contentItem, "parameter_nonmotor.safeTimeInterval")
            typeInto(gap, [Qt.Key_Minus, Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_9, Qt.Key_9])
            compare(gap.text, "99999")
            var problem = item(dialog.contentItem, "parameterProblem_nonmotor.safeTimeInterval")
            verify(problem.visible)
            compare(problem.text, "应在 0 到 99 之间")
            mouseClick(item(dialog.contentItem, "modelParameterSaveButton"))
            compare(sent("modelParameter.save").length, 0)
            verify(dialog.visible)
            compare(item(dialog.contentItem, "modelParameterStatus").text,
                    "模型参数“非机动车 安全时距(s)”应在 0 到 99 之间。")

            typeInto(gap, [Qt.Key_2])
            compare(problem.text, "")
            compare(item(dialog.contentItem, "modelParameterStatus").text, "")
            mouseClick(item(dialog.contentItem, "modelParameterSaveButton"))
            compare(sent("modelParameter.save").length, 1)
            compare(sent("modelParameter.save")[0].payload.values["w99.CC3"], -3)
            tryVerify(function() { return !dialog.visible })
        }
    }
}
