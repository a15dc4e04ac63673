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
    // Card changes waiting for their turn, oldest first.
    property var pendingChanges: []
    readonly property bool changesPending: pendingChanges.length > 0

    signal trafficFlowRequested(real routingId)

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
    // The open draft's record, read once per change: every read of it
    // makes a copy. Its participants are left out: a participant tab of a
    // draft reads its cards one at a time (draftCards), as an import brings
    // hundreds of thousands.
    readonly property var draftRecord: workspaceController && workspaceController.sceneDraftActive
                                       ? workspaceController.sceneDraftOutline : ({})
    readonly property bool draftCards: participantsPanel && subTab !== "ego" && !!workspaceController
                                       && workspaceController.sceneDraftActive
    // A saved scene's participant cards are read one at a time as well,
    // where the controller keeps them.
    readonly property bool savedCards: participantsPanel && !!workspaceController
                                       && !workspaceController.sceneDraftActive
    property int snapshotSerial: 0
    readonly property var cardItems: draftCards || savedCards ? [] : participantsPanel ? compactParticipantItems(subTab)
                                                                                       : compactElementItems(subTab)
    readonly property int cardCount: {
        void draftRecord
        void snapshotSerial
        if (draftCards)
            return workspaceController.sceneDraftCardCount(subTab)
        if (savedCards)
            return Items.savedCardCount(workspaceController, subTab)
        return cardItems.length
    }
    readonly property var trajectoryGroups: {
        if (!workspaceController || !participantsPanel || subTab === "ego")
            return []
        // Asked again with each snapshot.
        void snapshotSerial
        var kind = subTab === "motor" ? 1 : subTab === "nonmotor" ? 2 : 3
        return workspaceController.externalTrajectoryGroups(Items.rawSceneId(workspaceController), kind)
    }

    function takeSnapshot() {
        ++snapshotSerial
    }

    function compactParticipantItems(kind) {
        var controller = workspaceController
        if (!controller)
            return []
        return Items.compactParticipantItems(controller, draftRecord, kind)
    }

    // The number of cards of a participant tab; a draft's are counted where
    // they are kept.
    function participantCardCount(kind) {
        var controller = workspaceController
        if (controller && controller.sceneDraftActive && kind !== "ego")
            return controller.sceneDraftCardCount(kind)
        if (controller && !controller.sceneDraftActive)
            return Items.savedCardCount(controller, kind)
        return compactParticipantItems(kind).length
    }

    function compactElementItems(kind) {
        var controller = workspaceController
        if (!controller)
            return []
        void snapshotSerial
        return Items.compactElementItems(controller, draftRecord, kind,
                                         Triggers.sceneTriggerParticipants(controller, draftRecord),
                                         Triggers.triggerCardName)
    }

    function routeHidden(id) {
        return !!canvasController && id > 0 && canvasController.hiddenRouteIds.indexOf(id) >= 0
    }

    function routeHighlighted(id) {
        return id > 0 && !!canvasController && Number(canvasController.highlightedRouteId) === id
    }

    // Runs `change` one turn later (a card change that opens the draft must
    // outlive the card), or earlier when the page takes the pending edits.
    function deferChange(change) {
        pendingChanges = pendingChanges.concat([change])
        Qt.callLater(runPendingChanges)
    }

    function runPendingChanges() {
        var changes = pendingChanges
        pendingChanges = []
        changes.forEach(function(change) { change() })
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

    // The item of the shown list's card of that index.
    function cardItem(index) {
        if (draftCards)
            return Items.draftCardItem(subTab, workspaceController.sceneDraftCardAt(subTab, index))
        if (savedCards)
            return Items.savedCardItem(workspaceController, subTab, index)
        return cardItems[index]
    }

    // The shown list's index of the card of a route (a pedestrian path's
    // for a path), -1 when none.
    function cardIndexOfId(id) {
        if (draftCards)
            return workspaceController.sceneDraftCardIndex(subTab, id)
        if (savedCards)
            return workspaceController.savedSceneCardIndex(subTab, id)
        return cardIndexWhere(function(item) { return Items.cardId(item) === id })
    }

    // The shown list's index of the first card item `matches` accepts, -1
    // when none does. The cards are made only while in view, so the items
    // are searched, not the cards.
    function cardIndexWhere(matches) {
        var items = cardItems
        for (var i = 0; i < items.length; ++i) {
            if (matches(items[i]))
                return i
        }
        return -1
    }

    // The card of that index, made and brought into view first.
    function cardAt(index, where) {
        cardList.positionViewAtIndex(index, where)
        cardList.forceLayout()
        return cardList.itemAtIndex(index)
    }

    // Opens a card and brings its top into view.
    function focusCard(index) {
        var card = cardAt(index, ListView.Beginning)
        if (card && card.collapsible && !card.expanded) {
            card.expanded = true
            cardAt(index, ListView.Beginning)
        }
    }

    function focusParticipantRouting(routingId) {
        var index = participantsPanel ? cardIndexOfId(Number(routingId)) : -1
        if (index < 0)
            return false
        focusCard(index)
        var item = cardItem(index)
        if (["motor", "nonmotor", "pedestrian"].indexOf(item.participantKind) >= 0
                && item.routeLevel === "trajectory"
                && !(String(item.importBatchId || "") !== "" && Number(item.trajectoryExecutionMode) === 1))
            workspaceController.beginTrajectoryRouteEdit(item)
        return true
    }

    function focusElementObject(objectId, kind) {
        var index = cardIndexWhere(function(item) {
            return item.elementKind === kind && Items.elementCardId(item) === Number(objectId)
        })
        if (participantsPanel || index < 0)
            return false
        focusCard(index)
        return true
    }

    function focusSignalController(controllerId) {
        focusedSignalControllerId = Number(controllerId)
        var index = cardIndexWhere(function(item) {
            return item.elementKind === "signal" && item.rawId === Number(controllerId)
        })
        if (participantsPanel || index < 0)
            return false
        focusCard(index)
        return true
    }

    // The Delete key: the card of the object highlighted on the canvas,
    // never a signal controller's.
    function removeSelectedCard() {
        if (!editEnabled || !canvasController || Number(canvasController.highlightedRouteId) <= 0)
            return false
        var highlighted = Number(canvasController.highlightedRouteId)
        var index = participantsPanel ? cardIndexOfId(highlighted) : cardIndexWhere(function(item) {
            return item.elementKind !== "signal" && Items.elementCardId(item) === highlighted
        })
        var card = index >= 0 ? cardAt(index, ListView.Contain) : null
        if (!card || !card.selected)
            return false
        if (!card.showDeleteAction || !card.deleteActionEnabled)
            return false
        card.triggerDeleteAction()
        return true
    }

    // Every change of the scene gives a new list of items. While their
    // number stays, the cards stay and follow their items, so that a field
    // clicked or tabbed into as another one's edit comes back keeps the
    // keys. A new number makes the cards anew; the list then keeps the card
    // at its top where it was, as the user scrolled it.
    function showCardItems() {
        var count = cardCount
        if (cardList.model === count)
            return
        var top = cardList.count > 0 ? cardList.indexAt(1, cardList.contentY + 1) : -1
        var topCard = top >= 0 ? cardList.itemAtIndex(top) : null
        var offset = topCard ? cardList.contentY - topCard.y : 0
        cardList.model = count
        if (!topCard || top >= count)
            return
        cardList.positionViewAtIndex(top, ListView.Beginning)
        cardList.contentY += offset
    }

    Component.onCompleted: {
        takeSnapshot()
        showCardItems()
    }
    onCardCountChanged: showCardItems()
    onWorkspaceControllerChanged: takeSnapshot()

    Connections {
        target: editPanel.workspaceController
        function onWorkspaceSnapshotChanged() { editPanel.takeSnapshot() }
        function onSavedSceneCardsChanged() { editPanel.takeSnapshot() }
    }

    Component {
        id: participantCardDelegate

        AutoParticipantCard {
            width: cardList.width
            panel: editPanel
            item: {
                void editPanel.cardItems
                void editPanel.draftRecord
                void editPanel.snapshotSerial
                return editPanel.cardItem(index) || ({})
            }
            position: index
        }
    }

    Component {
        id: elementCardDelegate

        AutoElementCard {
            width: cardList.width
            panel: editPanel
            item: {
                void editPanel.cardItems
                void editPanel.draftRecord
                void editPanel.snapshotSerial
                return editPanel.cardItem(index) || ({})
            }
            position: index
        }
    }

    // Only the cards in view are made: an import of a thousand objects
    // gives a thousand card items. No buffer, so that no card is made in
    // the background and abandoned half made when the list changes.
    ListView {
        id: cardList

        objectName: "editCardList"
        anchors.fill: parent
        clip: true
        spacing: 8
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        delegate: editPanel.participantsPanel ? participantCardDelegate : elementCardDelegate

        header: Item {
            readonly property bool shown: !editPanel.participantsPanel && editPanel.subTab === "signal"

            width: cardList.width
            height: shown ? signalButtons.implicitHeight + cardList.spacing : 0
            visible: shown

            Row {
                id: signalButtons

                anchors.horizontalCenter: parent.horizontalCenter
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

                    // Below the button: above it, the tip would cover the
                    // category bar and its "信号灯" tab.
                    AutoToolTip {
                        objectName: "inheritNetworkSignalsTip"
                        visible: parent.hovered
                        placeBelow: true
                        preferredWidth: 320
                        text: "将当前 Corvex 路网的信号机、配时方案、相位及灯头绑定复制到当前场景。复制后形成独立副本，后续修改路网或场景均不会相互影响。"
                    }
                }
            }
        }

        footer: Column {
            width: cardList.width
            topPadding: cardList.count > 0 && editPanel.trajectoryGroups.length > 0 ? cardList.spacing : 0
            spacing: 8

            Repeater {
                model: editPanel.trajectoryGroups

                AutoTrajectoryGroupCard {
                    objectName: "trajectoryGroup_" + modelData.id
                    width: cardList.width
                    batch: modelData
                    workspaceController: editPanel.workspaceController
                    position: index
                    editEnabled: editPanel.editEnabled
                    routeDrawing: editPanel.routeDrawing
                    onRemoveRequested: editPanel.workspaceController.requestEditCommand("trajectory.remove",
                                                                                    { id: batchId })
                }
            }

            Text {
                objectName: "editPanelEmptyText"
                width: cardList.width
                topPadding: 24
                visible: editPanel.cardCount === 0 && editPanel.trajectoryGroups.length === 0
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
