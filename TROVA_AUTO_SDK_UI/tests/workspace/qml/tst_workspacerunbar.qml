import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace"

// The run bar of the workspace page over the scriptable host window: the
// speed slider, the Space key and the start dialog.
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

        name: "AutoWorkspaceRunBar"
        when: windowShown

        // A page with the run library open and the scene selected.
        function openPage(sceneKey) {
            workbench = workbenches.create()
            // The link status lists the vehicles the snapshot does.
            workbench.setAnswer("externalCommunication.status",
                                { success: true, data: { items: workbenches.runLibrary().externalEgoItems } })
            verify(workbench.openProject(workbenches.runLibrary()))
            var bridge = workbench.bridge
            var page = createTemporaryObject(pageComponent, scene, {
                workspaceController: bridge.workspaceController,
                canvasController: bridge.canvasController,
                uiBridge: createTemporaryObject(recorderComponent, scene)
            })
            verify(page)
            if (sceneKey && sceneKey.indexOf("continuous:") === 0) {
                verify(controller().setContinuousSceneFeatureEnabled(true))
                controller().setSceneTypeFilter("continuous")
            }
            if (sceneKey)
                controller().selectScene(sceneKey)
            tryCompare(page, "canvasOverlayVisible", false)
            waitForRendering(page)
            workbench.clearCommands()
            return page
        }

        function speeds() {
            return sent("sim.preview.speed").map(function(command) { return command.payload.multiplier })
        }

        function test_sliderCommitsOnRelease() {
            var page = openPage("scene:1")
            var slider = item(page, "speedSlider")
            verify(slider.enabled)
            var y = slider.height / 2
            mousePress(slider, 4, y)
            mouseMove(slider, slider.width / 2, y)
            mouseMove(slider, slider.width - 2, y)
            // Held: shown, not sent.
            compare(Math.round(slider.value), 7)
            compare(speeds(), [])
            compare(controller().simulationMultiplier, 1)
            mouseRelease(slider, slider.width - 2, y)
            compare(speeds(), [1000])
            compare(controller().simulationMultiplier, 1000)
            // A click on the track commits at once.
            mouseClick(slider, slider.leftPadding + 2, y)
            compare(speeds(), [1000, 1])
            compare(Math.round(slider.value), 0)

            // Live runs keep 1: the slider is disabled there.
            verify(controller().setSimulationMode("live"))
            verify(!slider.enabled)
        }

        function test_spaceStartsOnlyOutsideTextFields() {
            var page = openPage("scene:1")
            var dialog = page.runFlow.startDialog.create()
            var search = item(page, "sceneSearchField")
            search.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(!dialog.visible)
            compare(search.text, " ")
            search.text = ""
            page.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(dialog, "opened", true)
            compare(dialog.rows.length, 2)
            dialog.close()
            tryCompare(dialog, "visible", false)
            compare(sent("sim.preview.start").length, 0)
        }

        function test_startDialogStatusLines_data() {
            return [
                { tag: "defaults of a preview", scene: "scene:1", mode: "preview", choices: [],
                  text: "关联已就绪：所有主车路径都已经选择主车。", ready: true },
                { tag: "a keyboard car twice", scene: "scene:1", mode: "preview", choices: [[0, -3], [1, -3]],
                  text: "用户被测车辆和手动驾驶内置车辆不能重复选择；两种仿真控制内置车辆可重复选择。", ready: false },
                { tag: "a route without a vehicle", scene: "scene:1", mode: "preview", choices: [[1, 0]],
                  text: "Ego B主车路径未选择主车。", ready: false },
                { tag: "live with built-ins only", scene: "scene:1", mode: "live", choices: [],
                  text: "实车仿真不能全部选择内置被测车辆。", ready: false },
                { tag: "live with an unconnected user vehicle", scene: "scene:1", mode: "live", choices: [[0, 6]],
                  text: "Ego A选择的主车未连接，请先在“被测车辆配置”中完成连接。", ready: false },
                { tag: "live with a connected user vehicle", scene: "scene:1", mode: "live", choices: [[0, 5]],
                  text: "关联已就绪：所有主车路径都已经选择主车。", ready: true },
                { tag: "continuous scene", scene: "continuous:1", mode: "preview", choices: [[0, -2]],
                  text: "车辆已就绪，将依次执行各片段式场景中选定的主车路径。", ready: true },
                { tag: "continuous segment without ego route", scene: "continuous:2", mode: "preview", choices: [],
                  text: "连续场景的片段“Left turn (saved)”没有主车路径，请先在连续场景中为它选择主车路径。",
                  ready: false }
            ]
        }

        function test_startDialogStatusLines(data) {
            var page = openPage(data.scene)
            verify(controller().setSimulationMode(data.mode))
            var dialog = page.runFlow.startDialog.create()
            page.runFlow.requestStart()
            tryCompare(dialog, "opened", true)
            data.choices.forEach(function(choice) { dialog.choose(choice[0], choice[1]) })
            compare(item(dialog.contentItem, "startDialogStatus").text, data.text)
            compare(item(dialog.contentItem, "startDialogStartButton").enabled, data.ready)
            // A continuous scene's one choice drives every fragment.
            if (data.scene === "continuous:1")
                compare(dialog.rows.map(function(row) { return row.externalEgoId }), [-2, -2])
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        function test_startFromTheDialog() {
            var page = openPage("scene:1")
            var dialog = page.runFlow.startDialog.create()
            mouseClick(item(page, "ribbonTool_start"))
            tryCompare(dialog, "opened", true)
            mouseClick(item(dialog.contentItem, "startDialogStartButton"))
            tryCompare(dialog, "visible", false)
            tryVerify(function() { return sent("sim.preview.start").length === 1 })
            var payload = sent("sim.preview.start")[0].payload
            compare(payload.selectedSceneId, "scene:1")
            compare(payload.egoAssignments.map(function(a) { return a.externalEgoId }), [-1, -1])
            // The host answered without a run: the overlay goes with the busy mark.
            tryCompare(page, "simulationStartPreparing", false)
        }

        // Picks the vehicle `id` in a row's box as a user would: by mouse in
        // its list, by keyboard in its list (Space, arrows, Enter) or by the
        // arrows on the closed box.
        function pick(combo, id, input) {
            var target = -1
            for (var i = 0; i < combo.model.length; ++i) {
                if (Number(combo.model[i].id) === id)
                    target = i
            }
            verify(target >= 0, "vehicle " + id + " offered")
            var steps = target - combo.currentIndex
            var key = steps < 0 ? Qt.Key_Up : Qt.Key_Down
            if (input === "mouse") {
                mouseClick(combo)
                tryCompare(combo.popup, "opened", true)
                var list = combo.popup.contentItem
                tryVerify(function() { return list.itemAtIndex(target) !== null })
                mouseClick(list.itemAtIndex(target))
            } else if (input === "keys") {
                combo.forceActiveFocus()
                keyClick(Qt.Key_Space)
                tryCompare(combo.popup, "opened", true)
                for (var k = 0; k < Math.abs(steps); ++k)
                    keyClick(key)
                keyClick(Qt.Key_Return)
            } else {
                combo.forceActiveFocus()
                for (var a = 0; a < Math.abs(steps); ++a)
                    keyClick(key)
                keyClick(Qt.Key_Return)
            }
            tryCompare(combo.popup, "visible", false)
        }

        // A row's box once the dialog's list has made it.
        function rowBox(dialog, row) {
            var name = "startDialogChoice_" + row
            tryVerify(function() { return findChild(dialog.contentItem, name) !== null }, 5000, name)
            return item(dialog.contentItem, name)
        }

        function test_choiceSticksToItsRow_data() {
            return [
                { tag: "mouse", input: "mouse" },
                { tag: "keyboard in the list", input: "keys" },
                { tag: "arrows on the closed box", input: "arrows" }
            ]
        }

        // A live run with a user vehicle on the second route and a keyboard
        // car on the first, each chosen in its own row, then started.
        function test_choiceSticksToItsRow(data) {
            var page = openPage("scene:1")
            verify(controller().setSimulationMode("live"))
            var dialog = page.runFlow.startDialog.create()
            mouseClick(item(page, "ribbonTool_start"))
            tryCompare(dialog, "opened", true)
            var ids = function() { return dialog.rows.map(function(row) { return row.externalEgoId }) }
            compare(ids(), [-1, -1])

            var second = rowBox(dialog, 1)
            pick(second, 5, data.input)
            compare(ids(), [-1, 5])
            compare(second.displayText, "Vehicle 5")
            compare(item(dialog.contentItem, "startDialogState_1").text, "可用")

            var first = rowBox(dialog, 0)
            pick(first, -3, data.input)
            compare(ids(), [-3, 5])
            compare(first.displayText, "Vehicle -3")
            compare(second.displayText, "Vehicle 5")
            // The box keeps the keyboard for the next choice.
            if (data.input !== "mouse")
                verify(first.activeFocus)

            var status = item(dialog.contentItem, "startDialogStatus")
            compare(status.text, "关联已就绪：所有主车路径都已经选择主车。")
            mouseClick(item(dialog.contentItem, "startDialogStartButton"))
            tryCompare(dialog, "visible", false)
            tryVerify(function() { return sent("sim.live.start").length === 1 })
            compare(sent("sim.live.start")[0].payload.egoAssignments.map(function(a) { return a.externalEgoId }),
                    [-3, 5])
        }

        // A continuous scene shows one row: its choice drives every fragment.
        function test_continuousChoiceByMouse() {
            var page = openPage("continuous:1")
            var dialog = page.runFlow.startDialog.create()
            page.runFlow.requestStart()
            tryCompare(dialog, "opened", true)
            pick(rowBox(dialog, 0), -2, "mouse")
            compare(dialog.rows.map(function(row) { return row.externalEgoId }), [-2, -2])
            dialog.close()
            tryCompare(dialog, "visible", false)
        }

        // The configuration opens over the start dialog, which stays open.
        function test_startDialogOpensTheVehicleConfiguration() {
            var page = openPage("scene:1")
            var dialog = page.runFlow.startDialog.create()
            page.runFlow.requestStart()
            tryCompare(dialog, "opened", true)
            var configuration = page.dialogs.egoConfiguration.create()
            mouseClick(item(dialog.contentItem, "startDialogConfigButton"))
            tryCompare(configuration, "opened", true)
            verify(dialog.visible)
            configuration.close()
            dialog.close()
            tryCompare(dialog, "visible", false)
        }
    }
}
