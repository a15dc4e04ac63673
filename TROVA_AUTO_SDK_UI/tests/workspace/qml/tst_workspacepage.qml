import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace"
import "qrc:/TrovaAutoUi/qml/workspace/library/AutoSceneDrop.js" as SceneDrop

// The workspace page with the real controllers over the scriptable host
// window: what the ribbon offers, the scene library's search, modes, drops
// and loads, the shortcuts, the configuration dialogs.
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

    // What the page asks of the UI bridge besides the controllers.
    Component {
        id: recorderComponent

        QtObject {
            property bool lightTheme: false
            property string applicationVersion: "1.0"
            property var shortcuts: []
            signal globalShortcutRequested(string shortcut)

            function recordGlobalShortcut(shortcut, source) {
                shortcuts = shortcuts.concat([shortcut + "/" + source])
            }
            function evaluationPendingForClose() { return false }
        }
    }

    WorkspacePageCase {
        id: test

        name: "AutoWorkspacePage"
        when: windowShown

        property var recorder

        // A page over a new workbench; with a library, its project is open.
        function openPage(library) {
            workbench = workbenches.create()
            if (library)
                verify(workbench.openProject(library))
            recorder = createTemporaryObject(recorderComponent, scene)
            var bridge = workbench.bridge
            var page = createTemporaryObject(pageComponent, scene, {
                workspaceController: bridge.workspaceController,
                canvasController: bridge.canvasController,
                uiBridge: recorder
            })
            verify(page)
            waitForRendering(page)
            return page
        }

        // The row the list shows for the name. The list makes the rows of a
        // change when it is next laid out, and a row of the model no longer
        // stays among its children until it is deleted.
        function rowOf(page, name) {
            var list = item(page, "sceneLibraryList")
            var found = null
            tryVerify(function() {
                for (var i = 0; i < list.count; ++i) {
                    var row = list.itemAtIndex(i)
                    if (row && row.name === name && laidOut(row)) {
                        found = row
                        return true
                    }
                }
                return false
            }, 5000, "row " + name)
            return found
        }

        function test_noProjectLeavesOnlyFileEvaluationRulesAndHelp() {
            var page = openPage(null)
            var ribbon = page.ribbon
            var enabled = []
            ribbon.groups.forEach(function(group) {
                group.tools.forEach(function(tool) {
                    if (ribbon.disabledReason(tool) === "")
                        enabled.push(tool.key)
                })
            })
            compare(enabled, ["newNet", "openNet", "evaluationRules", "settings", "userManual", "developerManual",
                              "about"])
            compare(item(page, "ribbonTool_undo").disabledReason, "请先打开真实 .trova 项目。")
            compare(item(page, "ribbonTool_ego").disabledReason, "请先选择真实场景。")
            compare(item(page, "ribbonTool_start").disabledReason, "请先选择真实片段式场景。")
            compare(item(page, "ribbonTool_saveScene").disabledReason, "请先选择或新建场景。")
            compare(item(page, "ribbonTool_fit").opacity, 0.38)
            compare(item(page, "sceneLibraryEmptyText").text, "等待项目打开")
            var search = item(page, "sceneSearchField")
            verify(!search.enabled)
            compare(search.placeholderText, "无项目，场景库不可用")
            verify(!item(page, "sceneAction_new").enabled)
        }

        function test_toolsOfAnOpenProject() {
            var page = openPage(workbenches.sampleLibrary())
            compare(item(page, "ribbonTool_fit").disabledReason, "")
            compare(item(page, "ribbonTool_simulationConfig").disabledReason, "")
            compare(item(page, "ribbonTool_egoConfig").disabledReason, "")
            compare(item(page, "ribbonTool_start").disabledReason, "请先选择真实片段式场景。")
            compare(item(page, "ribbonTool_undo").disabledReason, "没有可撤销的 TROVA DUDA 场景编辑。")
            compare(item(page, "statusProject").text, "路网：net.trova")

            // A continuous scene: no fragment-scene tools, no tabs.
            verify(controller().setContinuousSceneFeatureEnabled(true))
            controller().setSceneTypeFilter("continuous")
            compare(item(page, "ribbonTool_ego").disabledReason, "连续式场景不能使用该片段式场景编辑入口。")
            compare(item(page, "ribbonTool_trigger").disabledReason, "连续式场景不能使用该片段式场景编辑入口。")
            verify(!findChild(page, "rightTab_participants"))
            controller().setSceneTypeFilter("fragment")
            verify(findChild(page, "rightTab_participants"))
        }

        // On a full-HD screen the whole ribbon shows, "关于 DUDA" too,
        // without scroll arrows.
        function test_theRibbonFitsAFullHdWindow() {
            scene.width = 1920
            try {
                var page = openPage(workbenches.sampleLibrary())
                var strip = item(page, "ribbonStrip")
                verify(!strip.overflowing, "the ribbon's tools need " + strip.contentWidth + " of " + strip.width)
                var about = item(page, "ribbonTool_about")
                var right = about.mapToItem(page.ribbon, about.width, 0).x
                verify(right <= page.ribbon.width, right + " > " + page.ribbon.width)
            } finally {
                scene.width = 1500
            }
        }

        // Pointed at, the undo tool names the step undo takes back, also
        // when that step is a model parameter save.
        function test_undoToolTipNamesTheLastStep() {
            var page = openPage(workbenches.sampleLibrary())
            workbench.setAnswer("modelParameter.save", { success: true, message: "跟驰模型参数已保存，下次仿真生效。",
                data: { modelType: "following", values: {}, motorModelIndex: 0,
                        history: { canUndo: true, canRedo: false, undoLabel: "撤销：跟驰模型参数修改",
                                   redoLabel: "重做", dirty: true, dirtySceneKeys: [] } } })
            verify(controller().requestEditCommand("modelParameter.save", { modelType: "following", values: {},
                                                                            motorModelIndex: 0 }))
            var undo = item(page, "ribbonTool_undo")
            compare(undo.disabledReason, "")
            mouseMove(undo, undo.width / 2, undo.height / 2)
            var tip = null
            tryVerify(function() {
                tip = findChild(undo, "ribbonToolTip")
                return !!tip && tip.visible
            })
            compare(tip.text, "撤销：跟驰模型参数修改")
            mouseMove(page, 5, page.height - 5)
        }

        function test_searchCountsMatchesOfTheType() {
            var page = openPage(workbenches.sampleLibrary())
            var search = item(page, "sceneSearchField")
            var count = item(page, "sceneSearchCount")
            verify(!count.visible)
            search.text = "Cr"
            compare(controller().sceneSearchText, "Cr")
            verify(count.visible)
            compare(count.text, "1 / 3")
            search.text = "  nothing like it "
            compare(count.text, "0 / 3")
            compare(item(page, "sceneLibraryEmptyText").text, "未搜索到结果")
            search.text = "   "
            verify(!count.visible)
        }

        function test_spaceInATextFieldStartsNothing() {
            var page = openPage(workbenches.sampleLibrary())
            var search = item(page, "sceneSearchField")
            search.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(search.text, " ")
            compare(recorder.shortcuts, [])
            page.forceActiveFocus()
            verify(!page.textInputFocused)
            keyClick(Qt.Key_Space)
            compare(recorder.shortcuts, ["simulationToggle/qml"])
            // Save still works in a text field.
            search.forceActiveFocus()
            keySequence(StandardKey.Save)
            compare(recorder.shortcuts, ["simulationToggle/qml", "save/qml"])
        }

        // Space where "开始仿真" may not be used says why, as its tool does.
        function test_spaceSaysWhyNoRunStarts() {
            var page = openPage(workbenches.sampleLibrary())
            page.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(recorder.shortcuts, ["simulationToggle/qml"])
            compare(page.canvasView.toastMessage, "请先选择真实片段式场景")
            compare(page.canvasView.toastLevel, "warning")
            compare(controller().simulationState, "SimIdle")
        }

        function test_deleteModeRemovesOnlyTheChosenScenes() {
            // The project opens with its folders expanded.
            var page = openPage(workbenches.sampleLibrary())
            mouseClick(item(page, "sceneAction_delete"))
            verify(page.sceneLibrary.selection.deleteMode)
            mouseClick(rowOf(page, "Crossing"))
            // Run by a continuous scene: not removable, not chosen.
            mouseClick(rowOf(page, "Cut-in"))
            compare(page.sceneLibrary.selection.selectedSceneDeleteKeys(), ["scene:2"])

            mouseClick(rowOf(page, "Left turns"))
            var scope = item(page, "sceneFolderScopeDialog")
            tryCompare(scope, "opened", true)
            var withScenes = item(scope.contentItem, "scopeWithScenesButton")
            verify(withScenes.visible)
            verify(!withScenes.enabled)
            verify(item(scope.contentItem, "scopeBlockedNote").visible)
            mouseClick(item(scope.contentItem, "scopeFolderOnlyButton"))
            tryCompare(scope, "visible", false)
            compare(item(page, "sceneAction_confirmDelete").text, "删除（2）")

            mouseClick(item(page, "sceneAction_confirmDelete"))
            var dialog = item(page, "sceneDeleteDialog")
            tryCompare(dialog, "opened", true)
            // "Left turn" moves up out of the removed folder.
            compare(item(dialog.contentItem, "confirmText").text,
                    "确定执行本次删除？\n\n将删除：1 个场景、1 个文件夹\n将保留并提升到父级：1 个场景")
            workbench.clearCommands()
            mouseClick(item(dialog.contentItem, "confirmAcceptButton"))
            tryCompare(dialog, "visible", false)
            compare(sent("scene.remove").map(function(command) { return command.payload.sceneId }), [2])
            compare(sent("sceneLibrary.folder.remove").map(function(command) { return command.payload.folderId }), [2])
            verify(!page.sceneLibrary.selection.deleteMode)
        }

        function test_retainedScenesAreThoseThatMove() {
            var page = openPage(workbenches.sampleLibrary())
            var selection = page.sceneLibrary.selection
            page.sceneLibrary.enterSceneDeleteMode()
            // "Crossing" lies in "Junctions"; "Left turn" stays in "Left
            // turns", which moves up whole.
            selection.setFolderDeleteScope("folder:1", "folderOnly")
            compare(selection.retainedFolderSceneCount(), 1)
            selection.setFolderDeleteScope("folder:2", "folderOnly")
            compare(selection.retainedFolderSceneCount(), 2)
            selection.toggleSceneDeleteSelection("scene:2")
            compare(selection.retainedFolderSceneCount(), 1)
            compare(selection.sceneDeleteObjectCount(), 3)
            // Both dialogs say where the folder's content goes.
            verify(page.sceneLibrary.dialogs.remove.create().text.indexOf("提升到父级") >= 0)
        }

        function test_dropIndex_data() {
            var scene = function(key, folderKey, order) { return { key: key, folderKey: folderKey, order: order } }
            return [
                { tag: "scene one down: the next row's index", kind: "scene", source: scene("s1", "f1", 0),
                  target: scene("s2", "f1", 1), targetIsFolder: false, after: true, into: false,
                  accept: true, folderKey: "f1", index: 1 },
                { tag: "scene on its own place sends nothing", kind: "scene", source: scene("s1", "f1", 0),
                  target: scene("s2", "f1", 1), targetIsFolder: false, after: false, into: false, accept: false },
                { tag: "scene up before the first row", kind: "scene", source: scene("s3", "f1", 2),
                  target: scene("s1", "f1", 0), targetIsFolder: false, after: false, into: false,
                  accept: true, folderKey: "f1", index: 0 },
                { tag: "scene into another folder's list", kind: "scene", source: scene("s1", "", 0),
                  target: scene("s5", "f2", 3), targetIsFolder: false, after: true, into: false,
                  accept: true, folderKey: "f2", index: 4 },
                { tag: "scene on a folder row: its end", kind: "scene", source: scene("s1", "f1", 0),
                  target: scene("f1", "", 0), targetIsFolder: true, after: true, into: true,
                  accept: true, folderKey: "f1", index: -1 },
                { tag: "folder into a folder: its end", kind: "folder", source: scene("f2", "", 1),
                  target: scene("f1", "", 0), targetIsFolder: true, after: false, into: true,
                  accept: true, folderKey: "f1", index: 2147483647 },
                { tag: "folder one down among siblings", kind: "folder", source: scene("f1", "", 0),
                  target: scene("f2", "", 1), targetIsFolder: true, after: true, into: false,
                  accept: true, folderKey: "", index: 1 },
                { tag: "folder before its next sibling sends nothing", kind: "folder", source: scene("f1", "", 0),
                  target: scene("f2", "", 1), targetIsFolder: true, after: false, into: false, accept: false },
                { tag: "folder next to a folder of another parent", kind: "folder", source: scene("f3", "f1", 0),
                  target: scene("f2", "", 1), targetIsFolder: true, after: false, into: false,
                  accept: true, folderKey: "", index: 1 }
            ]
        }

        function test_dropIndex(data) {
            var drop = data.kind === "folder" ? SceneDrop.folderDrop(data.source, data.target, data.after, data.into)
                                              : SceneDrop.sceneDrop(data.source, data.target, data.targetIsFolder,
                                                                    data.after)
            compare(drop.accept, data.accept)
            if (data.accept) {
                compare(drop.folderKey, data.folderKey)
                compare(drop.index, data.index)
            }
        }

        function test_sceneDraggedOntoAFolder() {
            var page = openPage(workbenches.sampleLibrary())
            var source = rowOf(page, "Cut-in")
            var target = rowOf(page, "Junctions")
            var from = source.mapToItem(page, 60, source.height / 2)
            var to = target.mapToItem(page, 60, target.height / 2)
            mousePress(page, from.x, from.y)
            for (var step = 1; step <= 10; ++step) {
                mouseMove(page, from.x, from.y + (to.y - from.y) * step / 10)
                wait(10)
            }
            compare(page.sceneLibrary.drag.draggedSceneNodeId, "scene:1")
            tryVerify(function() { return target.dropHovered && target.dropInto })
            mouseRelease(page, to.x, to.y)
            compare(page.sceneLibrary.drag.draggedSceneNodeId, "")
            tryVerify(function() { return sent("sceneLibrary.scene.move").length === 1 })
            var payload = sent("sceneLibrary.scene.move")[0].payload
            compare(payload.sceneId, 1)
            compare(payload.folderId, 1)
            compare(payload.targetIndex, 2147483647)
        }

        function test_inlineRenameSendsOnlyAChange() {
            var page = openPage(workbenches.sampleLibrary())
            var library = page.sceneLibrary
            mouseDoubleClickSequence(rowOf(page, "Junctions"))
            compare(library.rename.renamingSceneId, "folder:1")
            library.rename.renamingSceneName = "  Junctions "
            verify(library.rename.commitInlineSceneNodeRename())
            compare(sent("sceneLibrary.folder.rename").length, 0)
            library.rename.beginSceneNodeRename("folder:1", "Junctions", "folder")
            library.rename.renamingSceneName = "Crossings "
            verify(library.rename.commitInlineSceneNodeRename())
            compare(sent("sceneLibrary.folder.rename")[0].payload.name, "Crossings")
            compare(library.rename.renamingSceneId, "")
        }

        function test_sceneLoadShowsTheOverlayAndSelects() {
            var page = openPage(workbenches.sampleLibrary())
            var loading = page.sceneLibrary.loading
            mouseClick(rowOf(page, "Cut-in"))
            verify(loading.sceneSelectionLoading)
            verify(page.canvasOverlayVisible)
            compare(loading.pendingSceneSelectionId, "scene:1")
            tryCompare(loading, "sceneSelectionLoading", false)
            compare(controller().selectedSceneId, "scene:1")
            compare(item(page, "statusScene").text, "场景：Cut-in · 片段")
            compare(item(page, "statusSaveState").text, "状态：查看中")
            verify(item(page, "exitSceneButton").enabled)
        }

        // A project of the same file name in another folder leaves nothing
        // of a load that was under way.
        function test_pendingLoadEndsWithAnotherProjectPath() {
            var page = openPage(workbenches.sampleLibrary())
            var loading = page.sceneLibrary.loading
            loading.loadSceneSelection("scene:1")
            verify(loading.sceneSelectionLoading)
            verify(workbench.openProject(workbenches.sampleLibrary(), "b"))
            compare(controller().currentProjectName, "net.trova")
            compare(loading.pendingSceneSelectionId, "")
            verify(!loading.sceneSelectionLoading)
            wait(50)
            compare(controller().selectedSceneId, "")
        }

        // The page's dialogs are made on first use: none before, each one
        // made hidden, and made once.
        function test_everyDialogIsMadeOnceWhenFirstWanted() {
            var page = openPage(workbenches.sampleLibrary())
            var lazies = [page.runFlow.startDialog, page.evaluationFlow.historyDialog]
            for (var holder of [page.dialogs, page.sceneLibrary.dialogs]) {
                for (var name in holder) {
                    if (holder[name] && typeof holder[name].create === "function")
                        lazies.push(holder[name])
                }
            }
            var names = lazies.map(function(lazy) {
                compare(lazy.dialog, null)
                var dialog = lazy.create()
                verify(dialog)
                verify(!dialog.visible, dialog.objectName)
                verify(findChild(page, dialog.objectName) === dialog, dialog.objectName)
                compare(lazy.create(), dialog)
                return dialog.objectName
            })
            compare(names.sort(), ["aboutDialog", "detourModelParameterDialog", "egoConfigurationDialog",
                                   "evaluationHistoryDialog", "evaluationRulesDialog", "followingModelParameterDialog",
                                   "laneChangeModelParameterDialog", "manualErrorDialog", "modelParameterSelectorDialog",
                                   "networkDependencyDialog", "newNetworkDialog", "newSceneDialog",
                                   "newSceneFolderDialog", "pedestrianModelParameterDialog", "sceneCopyDialog",
                                   "sceneDeleteDialog", "sceneFolderScopeDialog", "signalControllerBindingPopup",
                                   "simulationConfigDialog", "simulationStartDialog", "softwareSettingsDialog",
                                   "trafficFlowDialog", "trajectoryImportDialog"])
        }

        function test_simulationConfigSaveNeedsTheSevenHostOptions() {
            var page = openPage(workbenches.sampleLibrary())
            var options = { obstacleAffectAreaVisible: true, laneChangeTrajectoryVisible: true,
                            lateralMoveTrajectoryVisible: false, detourVisualizationVisible: true,
                            externalVehiclePredictTracePolygonVisible: true,
                            trajectoryVehiclePredictTracePolygonVisible: true,
                            affectedVehiclePredictTracePolygonVisible: true }
            workbench.setAnswer("simulation.visualization.read", { success: true, data: options })
            var dialog = page.dialogs.simulationConfig.create()
            dialog.screenRefreshRate = 144
            dialog.open()
            tryCompare(dialog, "opened", true)
            var field = item(dialog.contentItem, "simulationAccuracyField")
            var save = item(dialog.contentItem, "saveSimulationConfigButton")
            compare(field.text, "144")
            verify(save.enabled)
            field.text = "1001"
            verify(!save.enabled)
            dialog.close()

            delete options.detourVisualizationVisible
            workbench.setAnswer("simulation.visualization.read", { success: true, data: options })
            dialog.screenRefreshRate = 0
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(field.text, "60")
            verify(!save.enabled)
            dialog.close()
        }

        function test_evaluationWeightsSaveAtOneHundred() {
            var page = openPage(workbenches.sampleLibrary())
            var dialog = page.dialogs.evaluationRules.create()
            dialog.open()
            tryCompare(dialog, "opened", true)
            var save = item(dialog.contentItem, "saveWeightsButton")
            var total = item(dialog.contentItem, "weightTotalText")
            compare(dialog.efficiencyField.text, "30")
            verify(save.enabled)
            dialog.efficiencyField.text = "50"
            dialog.safetyField.text = "30"
            dialog.comfortField.text = "30"
            compare(total.text, "110")
            verify(!save.enabled)
            dialog.comfortField.text = "20"
            verify(save.enabled)
            workbench.clearCommands()
            mouseClick(save)
            tryCompare(dialog, "visible", false)
            compare(controller().resultOutputConfig.evaluationDimensionWeights.efficiency, 50)
            compare(sent("history.recordUiConfig").length, 1)
        }

        // "关于 DUDA" names no address the project does not have.
        function test_aboutShowsNoInventedAddress() {
            var page = openPage(null)
            var dialog = page.dialogs.about.create()
            dialog.open()
            tryCompare(dialog, "opened", true)
            var texts = []
            var collect = function(node) {
                if (node.text !== undefined && typeof node.text === "string")
                    texts.push(node.text)
                for (var i = 0; i < node.children.length; ++i)
                    collect(node.children[i])
            }
            collect(dialog.contentItem)
            verify(texts.indexOf("版本 V1.0") >= 0, texts.join(" | "))
            verify(texts.indexOf("版权与联系") >= 0, texts.join(" | "))
            for (var text of texts)
                verify(!/https?:|www\.|example\.org/.test(text), text)
            dialog.close()
        }

        // Ten thousand folders, side by side or each inside the one before,
        // open about as fast as the small sample: the page's work grows with
        // the number of folders, not with its square (a nested chain took
        // some 40 s). The ratios to the small library go to the log.
        function test_aLargeLibraryOpensAboutAsFastAsASmallOne() {
            var timeToOpen = function(library) {
                var started = Date.now()
                openPage(library)
                return Math.max(1, Date.now() - started)
            }
            timeToOpen(workbenches.sampleLibrary())
            var small = timeToOpen(workbenches.sampleLibrary())
            var flat = timeToOpen(workbenches.largeLibrary(10000, false)) / small
            var nested = timeToOpen(workbenches.largeLibrary(10000, true)) / small
            console.log("10,000 folders against the sample library: flat " + flat.toFixed(1) + "x, nested "
                        + nested.toFixed(1) + "x (" + small + " ms)")
            verify(flat < 25, "flat " + flat)
            verify(nested < 25, "nested " + nested)
        }
    }
}
