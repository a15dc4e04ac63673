import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace"

// The workspace page's scene-draft controls and route-drafting tools with
// the real controllers over the scriptable host window: the participant
// tools and their level memory, Escape, the drawing indicator, the draft
// bar's status and buttons, the new-scene dialog.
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
        name: "AutoWorkspaceDrafting"
        when: windowShown

        // The host's record of a draft of scene `id`, with two motor types.
        function draft(id, dirty) {
            return { active: true, dirty: dirty === true, draftType: "fragment", sourceSceneId: id, name: "Cut-in",
                     egos: [], participants: [], motorVehicleTypes: [{ code: 5, name: "Car" }, { code: 6, name: "Bus" }],
                     nonmotorVehicleTypes: [], pedestrianVehicleTypes: [] }
        }

        // A page over a project whose network has geometry, scene 1 selected
        // and its draft open.
        function openPage() {
            workbench = workbenches.create()
            var library = workbenches.sampleLibrary()
            library.roadBoundsValid = true
            verify(workbench.openProject(library))
            workbench.setAnswer("scene.draft.begin", { success: true, message: "已开始编辑", data: draft(1) })
            var bridge = workbench.bridge
            var page = createTemporaryObject(pageComponent, scene, {
                workspaceController: bridge.workspaceController,
                canvasController: bridge.canvasController
            })
            verify(page)
            controller().selectScene("scene:1")
            verify(controller().sceneDraftActive)
            workbench.clearCommands()
            waitForRendering(page)
            return page
        }

        function canvas() {
            return workbench.bridge.canvasController
        }

        // A level's entry of the menu, once the menu window has its size:
        // the window system tells it after the window is shown.
        function menuEntry(menu, level) {
            var entry = item(menu.contentItem, "ribbonMenuEntry_" + level)
            tryVerify(function() { return entry.width > 0 && laidOut(entry) }, 5000, level + " entry shown")
            return entry
        }

        function test_participantToolDrawsAtTheRememberedLevel() {
            var page = openPage()
            // A fragment scene arms the ego vehicle's lane route.
            compare(canvas().routeDraftKind, "ego")
            var motor = item(page, "ribbonTool_motor")
            compare(motor.disabledReason, "")
            verify(!motor.active)
            mouseClick(motor, 10, 10)
            compare(canvas().routeDraftKind, "motor")
            compare(canvas().routeDraftLevel, "lane")
            compare(canvas().routeDraftVehicleTypeCode, 5)
            compare(controller().participantSubTab, "motor")
            verify(motor.active)
            compare(controller().lastUserMessage, "已进入背景机动车路径创建状态（车道级）。")

            verify(page.canvasTools.setCreationLevelForKind("motor", "link"))
            compare(page.canvasTools.motorCreationLevel, "link")
            compare(canvas().routeDraftLevel, "link")
            // The ego vehicle cannot drive a trajectory.
            verify(!page.canvasTools.setCreationLevelForKind("ego", "trajectory"))
            compare(page.canvasTools.egoCreationLevel, "lane")

            // With a point drawn another kind's level cannot be chosen.
            canvas().appendRouteDraftPoint(3, 4)
            verify(!page.canvasTools.setCreationLevelForKind("nonmotor", "trajectory"))
            compare(page.canvasTools.nonmotorCreationLevel, "lane")
            // The level menu marks the level the motor route is drawn at.
            page.canvasTools.motorCreationLevel = "trajectory"
            compare(page.canvasTools.creationLevelForKind("motor"), "link")
            canvas().cancelCurrentRouteDrawing()
            canvas().cancelRouteCreation()
            compare(page.canvasTools.creationLevelForKind("motor"), "trajectory")
            page.canvasTools.egoCreationLevel = "trajectory"
            compare(page.canvasTools.creationLevelForKind("ego"), "lane")
        }

        // Switching categories with the panel's bar keeps the level chosen
        // for each kind.
        function test_categoryBarKeepsTheChosenLevel() {
            var page = openPage()
            mouseClick(menuEntryOf(page, "motor", "link"))
            compare(canvas().routeDraftLevel, "link")
            mouseClick(item(page, "editCategory_ego"))
            compare(controller().participantSubTab, "ego")
            compare(canvas().routeDraftKind, "ego")
            compare(canvas().routeDraftLevel, "lane")
            mouseClick(item(page, "editCategory_motor"))
            compare(controller().participantSubTab, "motor")
            compare(canvas().routeDraftKind, "motor")
            compare(canvas().routeDraftLevel, "link")
            compare(page.canvasTools.creationLevelForKind("motor"), "link")
            // An element category still arms its own tool.
            mouseClick(item(page, "rightTab_elements"))
            mouseClick(item(page, "editCategory_obstacle"))
            compare(controller().elementSubTab, "obstacle")
            compare(canvas().routeDraftKind, "obstacle")
        }

        function test_elementToolsOpenTheirEntries_data() {
            return [{ tag: "信号灯", kind: "signal" }, { tag: "障碍物", kind: "obstacle" },
                    { tag: "触发器", kind: "trigger" }]
        }

        // Each static-element tool of the ribbon shows its category of the
        // "静态元素" tab and is marked while that shows.
        function test_elementToolsOpenTheirEntries(data) {
            var page = openPage()
            var tool = item(page, "ribbonTool_" + data.kind)
            compare(tool.disabledReason, "")
            verify(!tool.active)
            mouseClick(tool, 10, 10)
            compare(controller().rightTab, "elements")
            compare(controller().elementSubTab, data.kind)
            verify(tool.active)
        }

        // Pointed at, "继承 Corvex 信号配时 ?" explains itself below the
        // button, leaving the category bar above it free.
        function test_inheritTipLeavesTheCategoriesFree() {
            var page = openPage()
            mouseClick(item(page, "rightTab_elements"))
            mouseClick(item(page, "editCategory_signal"))
            compare(controller().elementSubTab, "signal")
            var button = item(page, "inheritNetworkSignalsButton")
            var tip = findChild(button, "inheritNetworkSignalsTip")
            tip.open()
            tryCompare(tip, "opened", true)
            var tab = item(page, "editCategory_signal")
            var tipTop = button.mapToItem(page, 0, tip.y).y
            var tabBottom = tab.mapToItem(page, 0, tab.height).y
            verify(tipTop >= tabBottom, "tip at " + tipTop + ", tab down to " + tabBottom)
            tip.close()
        }

        // The level entry of a participant tool's menu, opened by pointing
        // at the tool.
        function menuEntryOf(page, kind, level) {
            var menu = item(page, "participantLevelMenu")
            mouseMove(item(page, "ribbonTool_" + kind), 10, 10)
            tryCompare(menu, "visible", true)
            compare(menu.kind, kind)
            return menuEntry(menu, level)
        }

        function test_levelMenuOfAParticipantTool() {
            var page = openPage()
            var motor = item(page, "ribbonTool_motor")
            var menu = item(page, "participantLevelMenu")
            // Pointing at the tool opens its menu; the lane level is marked.
            mouseMove(motor, 10, 10)
            tryCompare(menu, "visible", true)
            compare(menu.kind, "motor")
            compare(menu.entries.map(function(entry) { return entry.value }), ["lane", "link", "trajectory"])
            compare(menu.currentValue, "lane")
            compare(canvas().routeDraftKind, "ego")

            // A level chosen starts drawing at it and is remembered.
            mouseClick(menuEntry(menu, "link"))
            verify(!menu.visible)
            compare(canvas().routeDraftKind, "motor")
            compare(canvas().routeDraftLevel, "link")
            compare(page.canvasTools.motorCreationLevel, "link")
            compare(controller().lastUserMessage, "已进入背景机动车路径创建状态（道路级）。")

            // Pointing at another tool moves the menu there; a click on the
            // arrow keeps the menu the pointing opened, then toggles it; the
            // ego vehicle has no trajectory.
            var ego = item(page, "ribbonTool_ego")
            var arrow = ego.arrowBox
            mouseMove(ego, arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)
            tryCompare(menu, "visible", true)
            compare(menu.kind, "ego")
            compare(menu.entries.map(function(entry) { return entry.value }), ["lane", "link"])
            mouseClick(ego, arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)
            verify(menu.visible)
            mouseClick(ego, arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)
            verify(!menu.visible)
            mouseClick(ego, arrow.x + arrow.width / 2, arrow.y + arrow.height / 2)
            verify(menu.visible)
            compare(canvas().routeDraftKind, "motor")

            // A level the controller refuses leaves the memory and the mark.
            canvas().appendRouteDraftPoint(3, 4)
            mouseClick(menuEntry(menu, "link"))
            compare(controller().lastUserMessage, "正在绘制路径时不能切换参与者或路径级别。")
            verify(menu.visible)
            compare(page.canvasTools.egoCreationLevel, "lane")
            compare(menu.currentValue, "lane")
        }

        function test_toolsFollowTheScene() {
            var page = openPage()
            var tools = ["ego", "motor", "nonmotor", "pedestrian"].map(function(kind) {
                return item(page, "ribbonTool_" + kind)
            })
            tools.forEach(function(tool) { compare(tool.disabledReason, "") })
            // Only the ego vehicle's tool is lit by the tab the scene opened.
            compare(tools.map(function(tool) { return tool.active }), [true, false, false, false])

            verify(controller().cancelSceneDraft())
            controller().selectScene("")
            tools.forEach(function(tool) { compare(tool.disabledReason, "请先选择真实场景。") })
            verify(tools[0].opacity < 0.5)
        }

        function test_escapeDropsThePointsAndKeepsTheTool() {
            var page = openPage()
            var indicator = item(page, "statusDrawing")
            verify(!indicator.visible)
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(canvas().routeCreationActive, true)

            canvas().appendRouteDraftPoint(3, 4)
            verify(indicator.visible)
            compare(indicator.text, "正在绘制主车路径")
            compare(item(page, "statusSaveState").text, "状态：已编辑未保存")
            keyClick(Qt.Key_Escape)
            compare(canvas().routeDraftPointCount, 0)
            verify(canvas().routeCreationActive)
            verify(!indicator.visible)
        }

        function test_draftBarSavesAndDiscards() {
            var page = openPage()
            var bar = item(page, "sceneDraftBar")
            verify(bar.visible)
            var status = item(page, "sceneSaveStatusText")
            var save = item(page, "saveSceneButton")
            var discard = item(page, "discardSceneButton")
            compare(status.text, "当前场景：查看中")
            verify(!save.enabled)
            verify(!discard.enabled)

            // The statistics show above the "?" mark, inside the page, also
            // after the panel has moved.
            page.rightPanelWidth = 420
            var mark = item(page, "sceneChangeStatsMark")
            var tip = item(page, "sceneChangeStatsTip")
            mouseMove(mark, 10, 10)
            tryCompare(tip, "opened", true)
            var left = tip.background.mapToItem(page, 0, 0)
            verify(left.x >= 8 && left.x + tip.width <= page.width - 8, JSON.stringify(left))
            verify(left.y + tip.height <= mark.mapToItem(page, 0, 0).y)
            // They are counted while they show, and only then.
            verify(bar.statistics.length > 0)
            compare(JSON.stringify(bar.statistics), JSON.stringify(controller().sceneChangeStats))
            mouseMove(page, 10, 10)
            tryCompare(tip, "visible", false)
            compare(bar.statistics.length, 0)

            // A drawn route is unsaved; the controller refuses to save it.
            canvas().appendRouteDraftPoint(3, 4)
            compare(status.text, "当前场景：已编辑未保存")
            verify(save.enabled)
            mouseClick(save)
            compare(controller().lastUserMessage, "正在绘制路径，请先完成或取消绘制后再保存场景。")
            // Not saving drops the points and the draft; the tool stays.
            mouseClick(discard)
            compare(canvas().routeDraftPointCount, 0)
            verify(canvas().routeCreationActive)
            verify(!controller().sceneDraftActive)
            compare(status.text, "当前场景：查看中")

            // A changed scene is saved: the draft is committed, the network
            // written and the scene opened again.
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(1, true) })
            verify(controller().beginEditSelectedScene())
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(1) })
            workbench.setAnswer("file.saveNet", { success: true, data: { history: { dirty: false } } })
            workbench.clearCommands()
            verify(save.enabled)
            mouseClick(save)
            compare(workbench.commands().map(function(command) { return command.key }),
                    ["scene.draft.commit", "file.saveNet", "scene.draft.begin", "signal.openPlan"])
            compare(status.text, "当前场景：已编辑已保存")
            compare(item(page, "statusSaveState").text, "状态：已编辑已保存")
            verify(!save.enabled)

            // Another scene is shown as viewed again.
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(2) })
            controller().selectScene("scene:2")
            compare(status.text, "当前场景：查看中")
        }

        function test_changeStatisticsTable() {
            var table = createTemporaryObject(Qt.createComponent("qrc:/TrovaAutoUi/qml/workspace/scenedraft/AutoSceneChangeTable.qml"),
                                              scene, { rows: [{ label: "主车", added: 1 },
                                                              { label: "障碍物", removed: 0, changed: 2 }] })
            verify(table)
            compare(table.children.length > 2, true)
            compare(table.cells({ label: "主车", added: 1 }), ["主车", "1", "0", "0"])
            verify(table.highlighted("1", 1))
            verify(!table.highlighted("0", 2))
            verify(!table.highlighted("1", 0))
            table.continuousForm = true
            compare(table.cells({ label: "片段", modified: true }), ["片段", "已更改"])
            compare(table.cells({ label: "循环" }), ["循环", "未更改"])
            verify(table.highlighted("已更改", 1))
        }

        function test_newSceneDialogBeginsADraft() {
            var page = openPage()
            verify(controller().cancelSceneDraft())
            var action = item(page, "sceneAction_new")
            verify(action.enabled)
            mouseClick(action)
            var dialog = item(page, "newSceneDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "新建片段式场景")
            var create = item(dialog.contentItem, "sceneNameCreateButton")
            var field = item(dialog.contentItem, "sceneNameField")
            verify(!create.enabled)
            // Enter with blanks reaches the controller, which refuses.
            field.text = "   "
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(controller().lastUserMessage, "请输入场景名称。")
            verify(dialog.opened)
            compare(item(dialog.contentItem, "sceneNameStatus").text, "请输入场景名称。")

            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(6) })
            field.text = " Merge "
            verify(create.enabled)
            mouseClick(create)
            tryCompare(dialog, "visible", false)
            compare(sent("scene.draft.begin")[0].payload, { name: "Merge", folderId: 0 })
            compare(sent("file.saveSceneList")[0].payload, { ensureEmptyFragmentSceneId: 6 })
            verify(controller().sceneDraftActive)
        }

        // A list that did not reach the file keeps the dialog open with the
        // host's reason, shown in the dialog.
        function test_newSceneDialogStaysWhenTheListIsNotWritten() {
            var page = openPage()
            verify(controller().cancelSceneDraft())
            mouseClick(item(page, "sceneAction_new"))
            var dialog = item(page, "newSceneDialog")
            tryCompare(dialog, "opened", true)
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(6) })
            workbench.setAnswer("file.saveSceneList", { success: false, message: "磁盘已满" })
            item(dialog.contentItem, "sceneNameField").text = "Merge"
            mouseClick(item(dialog.contentItem, "sceneNameCreateButton"))
            compare(controller().lastUserMessage, "空白场景已创建，但场景列表写入路网失败：磁盘已满")
            verify(dialog.opened)
            var status = item(dialog.contentItem, "sceneNameStatus")
            verify(status.visible)
            compare(status.text, "空白场景已创建，但场景列表写入路网失败：磁盘已满")
            dialog.close()
        }

        // A new folder the file cannot take stays in its dialog with the
        // reason; opened again, the dialog starts without it.
        function test_newFolderDialogSaysWhyItWasRefused() {
            var page = openPage()
            verify(controller().cancelSceneDraft())
            mouseClick(item(page, "sceneAction_newFolder"))
            var dialog = item(page, "newSceneFolderDialog")
            tryCompare(dialog, "opened", true)
            workbench.setAnswer("sceneLibrary.folder.create", { success: true, data: {} })
            workbench.setAnswer("file.saveSceneList", { success: false, message: "路网文件夹只读" })
            workbench.setAnswer("history.undo", { success: true })
            item(dialog.contentItem, "sceneNameField").text = "Merges"
            mouseClick(item(dialog.contentItem, "sceneNameCreateButton"))
            verify(dialog.opened)
            var status = item(dialog.contentItem, "sceneNameStatus")
            compare(status.text, "新建场景文件夹未能写入当前路网，已撤销本次修改：路网文件夹只读")
            compare(status.level, "error")
            dialog.close()
            tryCompare(dialog, "visible", false)
            mouseClick(item(page, "sceneAction_newFolder"))
            tryCompare(dialog, "opened", true)
            verify(!status.visible)
            dialog.close()
        }

        // An unsaved scene stops what would leave it; a clean draft is closed
        // first; without a scene the status says so.
        function test_unsavedSceneGate() {
            var page = openPage()
            var status = item(page, "sceneSaveStatusText")
            var newScene = item(page, "sceneAction_new")
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(1, true) })
            verify(controller().cancelSceneDraft())
            verify(controller().beginEditSelectedScene())
            compare(status.text, "当前场景：已编辑未保存")
            workbench.clearCommands()
            mouseClick(newScene)
            compare(controller().lastUserMessage, "当前场景未保存，请先保存或取消保存场景。")
            verify(!page.sceneLibrary.dialogs.newScene.visible)
            compare(workbench.commands().length, 0)

            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(1) })
            verify(controller().cancelSceneDraft())
            verify(controller().beginEditSelectedScene())
            compare(status.text, "当前场景：查看中")
            workbench.clearCommands()
            mouseClick(newScene)
            compare(sent("scene.draft.cancel").length, 1)
            var dialog = item(page, "newSceneDialog")
            tryCompare(dialog, "opened", true)
            dialog.close()

            controller().selectScene("")
            compare(page.saveStatus.text, "未选择场景")
        }

        // Closing the application with an unsaved scene asks first, also
        // while the page is not the one shown.
        function test_closeAsksWhateverPageIsShown() {
            var page = openPage()
            workbench.setAnswer("scene.draft.begin", { success: true, data: draft(1, true) })
            verify(controller().cancelSceneDraft())
            verify(controller().beginEditSelectedScene())
            page.visible = false
            page.handleCloseRequested()
            var dialog = findChild(page, "unsavedCloseDialog")
            tryCompare(dialog, "opened", true)
            dialog.close()
            page.visible = true
        }

        // The network check's dialog: the banner's counts, the scenes'
        // counts, the issues by category; closing acknowledges the warnings.
        function test_networkDependencyDialog() {
            var recorder = createTemporaryQmlObject("import QtQuick 2.15; QtObject {"
                                                    + " property var calls: [];"
                                                    + " function acknowledgeNetworkDependencyWarnings(s) {"
                                                    + " calls.push(s) } }", scene)
            var dialog = createTemporaryObject(Qt.createComponent(
                                                   "qrc:/TrovaAutoUi/qml/workspace/scenedraft/AutoNetworkDependencyDialog.qml"),
                                               scene, { workspaceController: recorder })
            verify(dialog)
            var warned = { severity: "warning", category: "ego", categoryLabel: "主车路径", categoryCount: 2,
                           elementName: "主车路径1", detail: "路径点已移动" }
            var failed = { severity: "error", category: "ego", categoryLabel: "主车路径", categoryCount: 2,
                           elementName: "主车路径1" }
            dialog.show({ errorCount: 1, warningCount: 1, affectedSceneCount: 0,
                          issues: [warned, failed],
                          affectedScenes: [{ sceneName: "Cut-in", errorCount: 1, warningCount: 1,
                                             issues: [warned, failed] },
                                           { errorCount: 0, warningCount: 3, issues: [] }] })
            tryCompare(dialog, "opened", true)
            compare(findChild(dialog.contentItem, "networkDependencyBanner").text,
                    "影响 2 个场景 · 错误 1 项 · 警告 1 项")
            compare(dialog.sceneCounts(dialog.scenes[0]), "错误 1 · 警告 1")
            compare(dialog.sceneCounts(dialog.scenes[1]), "警告 3")
            compare(dialog.sections.length, 1)
            compare(dialog.sections[0].issues.length, 2)
            var button = findChild(dialog.contentItem, "networkDependencyCloseButton")
            compare(button.text, "忽略警告并关闭")
            mouseClick(button)
            tryCompare(dialog, "visible", false)
            compare(recorder.calls.length, 1)

            dialog.show({ errorCount: 1, warningCount: 0, affectedScenes: [] })
            compare(button.text, "关闭")
            compare(dialog.selectedScene.sceneName, "未选择场景")
            dialog.close()
            compare(recorder.calls.length, 1)
        }
    }
}
