import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "../trajectories"
import "AutoTriggerCards.js" as Triggers
import "AutoEditCardItems.js" as Items

// One editing tab of the right panel as cards: the participants of the
// shown category, or the scene's signal controllers, obstacles or
// triggers. The panel keeps no scene data: every change is one controller
// call, and the cards are rebuilt from what comes back.
Item {
    id: editPanel

    property string panelKind: "participants"
    property QtObject workspaceController
    property QtObject canvasController
    property var hostWindow
    property string iconRoot: Items.iconRoot
    property bool hasScene: false
    property real focusedSignalControllerId: 0

    signal trafficFlowRequested(real routingId)
    signal participantCardFocusRequested(real cardY, real cardHeight)
    signal signalControllerCardFocusRequested(real cardY, real cardHeight)

    readonly property bool participantsPanel: panelKind === "participants"
    readonly property bool editEnabled: !!workspaceController && (hasScene || workspaceController.sceneDraftActive)
                                        && !workspaceController.sceneEditLocked
    readonly property bool signalEditEnabled: !!workspaceController
                                              && workspaceController.projectState !== AutoStateWords.noProject
                                              && !workspaceController.sceneEditLocked
    readonly property bool routeDrawing: !!canvasController && canvasController.routeCreationActive
                                         && canvasController.routeDraftPointCount > 0
    readonly property string subTab: !workspaceController ? ""
                                     : participantsPanel ? workspaceController.participantSubTab
                                                         : workspaceController.elementSubTab
    // Copies of the two large snapshot lists, taken once per snapshot.
    property var scriptRoutes: []
    property var fragmentScenes: []
    readonly property var cardItems: participantsPanel ? compactParticipantItems(subTab) : compactElementItems(subTab)
    readonly property var trajectoryGroups: {
        if (!workspaceController || !participantsPanel || subTab === "ego")
            return []
        var sceneId = Items.rawSceneId(workspaceController)
        var kind = subTab === "motor" ? 1 : subTab === "nonmotor" ? 2 : 3
        return Items.listOf(workspaceController.externalTrajectoryItems).filter(function(batch) {
            return Number(batch.fragmentSceneId) === sceneId && Number(batch.participantKind) === kind
        })
    }

    function takeSnapshot() {
        scriptRoutes = workspaceController ? Items.listOf(workspaceController.scriptRouteItems).slice() : []
        fragmentScenes = workspaceController ? Items.listOf(workspaceController.fragmentSceneItems).slice() : []
    }

    function compactParticipantItems(kind) {
        // Read so that the list follows the draft and the lock.
        var controller = workspaceController
        if (!controller)
            return []
        void controller.sceneDraftData
        void controller.sceneDraftActive
        return Items.compactParticipantItems(controller, scriptRoutes, fragmentScenes, kind)
    }

    function compactElementItems(kind) {
        var controller = workspaceController
        if (!controller)
            return []
        void controller.sceneDraftData
        void controller.signalPlanSummary
        void fragmentScenes
        return Items.compactElementItems(controller, kind, Triggers.sceneTriggerParticipants(controller),
                                         Triggers.triggerCardName)
    }

    function routeHidden(id) {
        return !!canvasController && id > 0 && canvasController.hiddenRouteIds.indexOf(id) >= 0
    }

    function routeHighlighted(id) {
        return id > 0 && !!canvasController && Number(canvasController.highlightedRouteId) === id
    }

    // Every card edit needs an open draft: the first one opens it.
    function ensureSceneDraft() {
        if (!workspaceController)
            return false
        return workspaceController.sceneDraftActive || workspaceController.beginEditSelectedScene()
    }

    function isPedestrianPath(item) {
        return item.participantKind === "pedestrian" && item.mobilityModel !== "vehicle"
    }

    function renameParticipantCard(item, title) {
        if (item.readOnly)
            return
        if (isPedestrianPath(item)) {
            if (ensureSceneDraft())
                workspaceController.requestEditCommand("pedestrian.update", {
                    pathId: item.pathId, name: title, durationSec: item.durationSec,
                    pedestrianCount: item.pedestrianCount, compositionCode: item.compositionCode })
            return
        }
        if (["ego", "motor", "nonmotor", "pedestrian"].indexOf(item.participantKind) >= 0 && ensureSceneDraft())
            workspaceController.updateSceneDraft({ routingId: item.routingId, name: title })
    }

    function removeParticipantCard(item) {
        if (item.readOnly || !ensureSceneDraft())
            return
        if (isPedestrianPath(item))
            workspaceController.requestEditCommand("pedestrian.remove", { pathId: item.pathId })
        else
            workspaceController.removeSceneDraftParticipant(item.routingId)
    }

    function cards() {
        var result = []
        for (var i = 0; i < cardColumn.children.length; ++i) {
            var child = cardColumn.children[i]
            if (child.cardKind !== undefined)
                result.push(child)
        }
        return result
    }

    function focusCard(card, participant) {
        if (card.collapsible && !card.expanded)
            card.expanded = true
        var y = card.mapToItem(cardColumn, 0, 0).y
        if (participant)
            participantCardFocusRequested(y, card.height)
        else
            signalControllerCardFocusRequested(y, card.height)
    }

    // Brings a card's top (content coordinates) into view.
    function scrollToCard(cardY) {
        flick.contentY = Math.max(0, Math.min(cardY - 8, flick.contentHeight - flick.height))
    }

    function focusParticipantRouting(routingId) {
        var list = cards()
        for (var i = 0; i < list.length; ++i) {
            var card = list[i]
            if (card.cardKind !== "participant" || card.routingId !== Number(routingId))
                continue
            focusCard(card, true)
            var item = card.item
            if (["motor", "nonmotor", "pedestrian"].indexOf(item.participantKind) >= 0
                    && item.routeLevel === "trajectory"
                    && !(String(item.importBatchId || "") !== "" && Number(item.trajectoryExecutionMode) === 1))
                workspaceController.beginTrajectoryRouteEdit(item)
            return true
        }
        return false
    }

    function focusElementObject(objectId, kind) {
        var list = cards()
        for (var i = 0; i < list.length; ++i) {
            if (list[i].cardKind === "element" && list[i].item.elementKind === kind
                    && list[i].routingId === Number(objectId)) {
                focusCard(list[i], false)
                return true
            }
        }
        return false
    }

    function focusSignalController(controllerId) {
        focusedSignalControllerId = Number(controllerId)
        var list = cards()
        for (var i = 0; i < list.length; ++i) {
            if (list[i].cardKind === "element" && list[i].item.elementKind === "signal"
                    && list[i].item.rawId === Number(controllerId)) {
                focusCard(list[i], false)
                return true
            }
        }
        return false
    }

    // The Delete key: the card of the object highlighted on the canvas,
    // never a signal controller's.
    function removeSelectedCard() {
        if (!editEnabled || !canvasController || Number(canvasController.highlightedRouteId) <= 0)
            return false
        var list = cards()
        for (var i = 0; i < list.length; ++i) {
            var card = list[i]
            if (!card.selected || card.routingId !== Number(canvasController.highlightedRouteId)
                    || (card.item && card.item.elementKind === "signal"))
                continue
            if (!card.showDeleteAction || !card.deleteActionEnabled)
                return false
            card.triggerDeleteAction()
            return true
        }
        return false
    }

    Component.onCompleted: takeSnapshot()
    onWorkspaceControllerChanged: takeSnapshot()

    Connections {
        target: editPanel.workspaceController
        function onWorkspaceSnapshotChanged() { editPanel.takeSnapshot() }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: cardColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: cardColumn

            width: flick.width
            spacing: 8

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !editPanel.participantsPanel && editPanel.subTab === "signal"
                spacing: 6

                AutoActionButton {
                    objectName: "createSignalControllerButton"
                    primary: true
                    text: "＋ 新增信号机"
                    enabled: editPanel.signalEditEnabled && editPanel.editEnabled
                    onClicked: editPanel.workspaceController.requestEditCommand("signal.createController", {})
                }
                AutoActionButton {
                    objectName: "inheritNetworkSignalsButton"
                    text: "继承 Corvex 信号配时 ?"
                    enabled: editPanel.signalEditEnabled && editPanel.editEnabled
                    onClicked: editPanel.workspaceController.requestEditCommand("signal.inheritNetwork", {})

                    AutoToolTip {
                        visible: parent.hovered
                        preferredWidth: 320
                        text: "将当前 Corvex 路网的信号机、配时方案、相位及灯头绑定复制到当前场景。复制后形成独立副本，后续修改路网或场景均不会相互影响。"
                    }
                }
            }

            Repeater {
                id: egoParticipantCardRepeater

                objectName: "egoParticipantCardRepeater"
                model: editPanel.participantsPanel && editPanel.subTab === "ego" ? editPanel.cardItems : []

                AutoParticipantCard {
                    panel: editPanel
                    item: modelData
                    position: index
                }
            }

            Repeater {
                id: backgroundParticipantCardRepeater

                objectName: "backgroundParticipantCardRepeater"
                model: editPanel.participantsPanel && editPanel.subTab !== "ego" ? editPanel.cardItems : []

                AutoParticipantCard {
                    panel: editPanel
                    item: modelData
                    position: index
                }
            }

            Repeater {
                model: editPanel.trajectoryGroups

                AutoTrajectoryGroupCard {
                    objectName: "trajectoryGroup_" + modelData.id
                    width: cardColumn.width
                    batch: modelData
                    position: index
                    editEnabled: editPanel.editEnabled
                    routeDrawing: editPanel.routeDrawing
                    onRemoveRequested: editPanel.workspaceController.requestEditCommand("trajectory.remove",
                                                                                    { id: batchId })
                }
            }

            Repeater {
                id: elementCardRepeater

                objectName: "elementCardRepeater"
                model: editPanel.participantsPanel ? [] : editPanel.cardItems

                AutoElementCard {
                    panel: editPanel
                    item: modelData
                    position: index
                }
            }

            Text {
                objectName: "editPanelEmptyText"
                width: cardColumn.width
                topPadding: 24
                visible: editPanel.cardItems.length === 0 && editPanel.trajectoryGroups.length === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: !editPanel.participantsPanel ? (Items.elementEmptyTexts[editPanel.subTab] || "")
                      : editPanel.subTab === "ego" ? "当前场景没有主车路径"
                      : "当前场景没有" + Items.category(editPanel.subTab).label + "路径"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.mutedText
            }
        }
    }
}
