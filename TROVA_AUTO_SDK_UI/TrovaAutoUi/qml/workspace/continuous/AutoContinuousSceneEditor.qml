import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// A continuous scene's settings: what is still missing, the run policy,
// the fragment scenes it runs (added from the left, ordered by dragging on
// the right) and the ego route driven in each. Every change is one draft
// update through the controller; the editor keeps nothing of its own but a
// drag under way.
Item {
    id: editor

    property QtObject workspaceController

    readonly property var scene: {
        var c = workspaceController
        if (!c)
            return ({})
        // The type first: reading the record copies it, large for a fragment draft.
        if (c.sceneDraftActive && c.sceneDraftType === "continuous")
            return c.sceneDraftData
        if (c.currentSceneType !== "continuous" || String(c.selectedSceneId).indexOf("continuous:") !== 0)
            return ({})
        var rows = c.continuousSceneItems || []
        for (var i = 0; i < rows.length; ++i) {
            if (String(rows[i].id) === String(c.selectedSceneId))
                return rows[i]
        }
        return ({})
    }
    readonly property bool shown: Object.keys(scene).length > 0
    readonly property bool editable: shown && workspaceController && !workspaceController.sceneEditLocked
    readonly property var segments: scene.segments || []
    readonly property var issues: scene.issues || []
    readonly property bool infiniteLoop: scene.infiniteLoop === true
    readonly property var catalogue: workspaceController ? (workspaceController.fragmentRevisionItems || []) : []
    readonly property var offeredGroups: offeredFragmentGroups()
    readonly property int offeredCount: {
        var n = 0
        for (var i = 0; i < offeredGroups.length; ++i)
            n += offeredGroups[i].scenes.length
        return n
    }
    readonly property real listHeight: Math.max(80, Math.min(320, (height - issuesBox.height - policyBox.height
                                                                   - (issues.length > 0 ? 12 : 0) - 110) * 0.52))

    function segmentName(segment) {
        return segment.fragmentName || ("片段式场景 #" + segment.fragmentSceneId)
    }

    function revisionRow(sceneId) {
        for (var i = 0; i < catalogue.length; ++i) {
            if (Number(catalogue[i].sceneId) === Number(sceneId))
                return catalogue[i]
        }
        return null
    }

    // The fragment scenes in no segment, by folder: the root's first, then
    // each fragment folder in its order.
    function offeredFragmentGroups() {
        var c = workspaceController
        if (!c)
            return []
        var used = {}
        for (var s = 0; s < segments.length; ++s)
            used[String(segments[s].fragmentSceneId)] = true
        var placements = {}
        var placementRows = c.scenePlacementItems || []
        for (var p = 0; p < placementRows.length; ++p) {
            if (placementRows[p].sceneType === "fragment")
                placements[String(placementRows[p].sceneId)] = placementRows[p]
        }
        var folders = (c.sceneFolderItems || []).filter(function(f) { return f.sceneType === "fragment" })
        folders.sort(function(a, b) { return (a.orderIndex - b.orderIndex) || (a.rawId - b.rawId) })
        var groups = [{ title: "单场景", folderId: 0, scenes: [] }]
        var groupOf = { "0": groups[0] }
        for (var f = 0; f < folders.length; ++f) {
            var group = { title: "文件夹 · " + folders[f].name, folderId: folders[f].rawId, scenes: [] }
            groups.push(group)
            groupOf[String(folders[f].rawId)] = group
        }
        for (var i = 0; i < catalogue.length; ++i) {
            var row = catalogue[i]
            if (used[String(row.sceneId)])
                continue
            var placement = placements[String(row.sceneId)]
            var folderId = placement && Number(placement.folderId) > 0 ? String(placement.folderId) : "0"
            var target = groupOf[folderId]
            if (!target)
                continue
            target.scenes.push({ sceneId: row.sceneId, name: row.name || ("片段式场景 #" + row.sceneId),
                                 order: placement ? Number(placement.orderIndex) : 2147483647 })
        }
        for (var g = 0; g < groups.length; ++g)
            groups[g].scenes.sort(function(a, b) { return (a.order - b.order) || (a.sceneId - b.sceneId) })
        return groups.filter(function(group) { return group.scenes.length > 0 })
    }

    // The offered list loses the scene added; the rows left stay where
    // they were scrolled to.
    function addSegment(sceneId) {
        var scrolled = offeredList.contentY
        workspaceController.addContinuousDraftSegment(sceneId)
        offeredList.forceLayout()
        offeredList.contentY = Math.max(0, Math.min(scrolled, offeredList.contentHeight - offeredList.height))
    }

    function setPolicy(loop) {
        if (editable)
            workspaceController.updateSceneDraft({ infiniteLoop: loop, loopCount: 1, sequencePolicy: "ordered" })
    }

    component SectionTitle: RowLayout {
        property string text
        property string help
        spacing: 6
        Text {
            text: parent.text
            font.family: AutoTheme.fontFamily
            font.pixelSize: 14
            font.bold: true
            color: AutoTheme.primaryText
        }
        Text {
            text: "?"
            color: AutoTheme.secondaryText
            font.family: AutoTheme.fontFamily
            ToolTip.visible: helpHover.hovered
            ToolTip.text: parent.help
            HoverHandler { id: helpHover }
        }
    }

    ScrollView {
        anchors.fill: parent
        clip: true

        ColumnLayout {
            width: editor.width - 8
            spacing: 12

            ColumnLayout {
                id: policyBox
                Layout.fillWidth: true
                spacing: 6
                SectionTitle {
                    text: "运行策略"
                    help: editor.infiniteLoop ? "主车完成路径后驶向下一场景起点，最后一个片段式场景完成后从头循环。"
                                              : "主车完成路径后驶向下一场景起点，最后一个片段式场景完成后结束运行。"
                }
                RowLayout {
                    spacing: 8
                    AutoActionButton {
                        objectName: "singleRunButton"
                        text: "单次运行"
                        primary: !editor.infiniteLoop
                        enabled: editor.editable
                        onClicked: editor.setPolicy(false)
                    }
                    AutoActionButton {
                        objectName: "infiniteLoopButton"
                        text: "无限循环"
                        primary: editor.infiniteLoop
                        enabled: editor.editable
                        onClicked: editor.setPolicy(true)
                    }
                }
            }

            SectionTitle {
                text: "场景选择与排序"
                help: "从左侧加入片段式场景，拖动右侧已选场景调整执行顺序，相邻场景的道路须连通。"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                // Offered fragment scenes.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4
                    Text {
                        text: "片段式场景 (" + editor.offeredCount + ")"
                        font.family: AutoTheme.fontFamily
                        font.bold: true
                        color: AutoTheme.secondaryText
                    }
                    ListView {
                        id: offeredList

                        objectName: "offeredFragmentList"
                        Layout.fillWidth: true
                        Layout.preferredHeight: editor.listHeight
                        clip: true
                        model: editor.offeredGroups
                        delegate: Column {
                            width: offeredList.width
                            Text {
                                text: modelData.title
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 12
                                color: AutoTheme.mutedText
                            }
                            Repeater {
                                model: modelData.scenes
                                delegate: RowLayout {
                                    width: offeredList.width
                                    height: 30
                                    Text {
                                        Layout.fillWidth: true
                                        text: modelData.name
                                        elide: Text.ElideRight
                                        font.family: AutoTheme.fontFamily
                                        color: AutoTheme.primaryText
                                    }
                                    AutoActionButton {
                                        objectName: "addSegment_" + modelData.sceneId
                                        text: "+"
                                        enabled: editor.editable
                                        ToolTip.visible: hovered
                                        ToolTip.text: "加入场景"
                                        onClicked: editor.addSegment(modelData.sceneId)
                                    }
                                }
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: editor.offeredCount === 0
                            text: editor.segments.length > 0 ? "所有片段式场景均已加入" : "暂无片段式场景"
                            font.family: AutoTheme.fontFamily
                            color: AutoTheme.mutedText
                        }
                    }
                }

                // Chosen segments, in running order.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4
                    RowLayout {
                        Text {
                            text: "已选场景 (" + editor.segments.length + ")"
                            font.family: AutoTheme.fontFamily
                            font.bold: true
                            color: AutoTheme.secondaryText
                        }
                        Text {
                            text: "拖动 ⠿ 调整顺序"
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.mutedText
                        }
                    }
                    AutoSegmentList {
                        id: segmentList

                        objectName: "segmentList"
                        Layout.fillWidth: true
                        Layout.preferredHeight: editor.listHeight
                        panel: editor
                    }
                }
            }

            // Below the lists: an issue that goes (the first scene added,
            // a route chosen) must not move the rows under the pointer.
            Rectangle {
                id: issuesBox

                objectName: "continuousIssues"
                visible: editor.issues.length > 0
                Layout.fillWidth: true
                implicitHeight: visible ? issueColumn.implicitHeight + 16 : 0
                radius: 6
                color: AutoTheme.toastWarningBackground
                Column {
                    id: issueColumn
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 4
                    Text {
                        text: "待完善设置 " + editor.issues.length + " 项"
                        font.family: AutoTheme.fontFamily
                        font.bold: true
                        color: AutoTheme.warningOrange
                    }
                    Repeater {
                        model: editor.issues
                        delegate: Text {
                            width: issueColumn.width
                            wrapMode: Text.Wrap
                            text: modelData.message
                            font.family: AutoTheme.fontFamily
                            color: AutoTheme.toastWarningText
                        }
                    }
                }
            }

            SectionTitle {
                text: "主车路径选择"
                help: "为每个已选片段式场景选择连续运行的主车路径，车辆在开始仿真时选择；片段式场景内的其他主车路径将使用仿真控制。"
            }
            Text {
                visible: editor.segments.length === 0
                text: "加入片段式场景后，可在此设置各片段式场景的主车路径。"
                font.family: AutoTheme.fontFamily
                color: AutoTheme.mutedText
            }
            Repeater {
                model: editor.segments
                delegate: RowLayout {
                    id: routeRow

                    readonly property int segmentIndex: index
                    readonly property var row: editor.revisionRow(modelData.fragmentSceneId)
                    readonly property var routes: row ? (row.executiveRoutingItems || []) : []
                    readonly property int chosen: routes.map(function(r) { return Number(r.value) })
                                                  .indexOf(Number(modelData.executiveRoutingId || 0))
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        Layout.preferredWidth: 180
                        text: (index + 1) + ". " + editor.segmentName(modelData)
                              + (routes.length > 0 && chosen < 0 ? "  未选择主车路径" : "")
                        elide: Text.ElideRight
                        font.family: AutoTheme.fontFamily
                        color: AutoTheme.primaryText
                    }
                    AutoComboBox {
                        objectName: "egoRouteChoice_" + index
                        Layout.fillWidth: true
                        enabled: editor.editable && routes.length > 0
                        model: routes.length > 0 ? routes.map(function(r) { return r.name }) : ["该片段式场景暂无主车路径"]
                        currentIndex: routes.length > 0 ? chosen : 0
                        displayText: routes.length > 0 && chosen < 0 ? "请选择主车路径" : currentText
                        onActivated: editor.workspaceController.updateContinuousDraftSegment(
                                         routeRow.segmentIndex, { executiveRoutingId: Number(routes[currentIndex].value) })
                    }
                }
            }
        }
    }
}
