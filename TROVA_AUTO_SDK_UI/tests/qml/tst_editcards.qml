import QtQuick 2.15
import QtTest 1.15
import "qrc:/TrovaAutoUi/qml/workspace/cards"

// The editing panel's cards over a controller and a canvas that record
// what the cards call.
Item {
    id: scene
    width: 600
    height: 1600

    QtObject {
        id: controller

        signal workspaceSnapshotChanged()
        property var calls: []
        property bool sceneDraftActive: true
        property bool sceneEditLocked: false
        property string projectState: "ProjectOpen"
        property string selectedSceneId: "scene:3"
        property string participantSubTab: "pedestrian"
        property string elementSubTab: "signal"
        property var editorData: ({})
        property var scriptRouteItems: []
        property var fragmentSceneItems: []
        property var obstacleItems: []
        property var externalTrajectoryItems: []
        property var sceneDraftData: ({})
        readonly property var sceneDraftOutline: sceneDraftData
        // A tab's cards as the workbench's controller keeps them: the
        // participants of the kind, on the pedestrian tab the paths too, in
        // order of creation.
        function draftCards(kind) {
            var cards = []
            ;(sceneDraftData.participants || []).forEach(function(p) {
                if (p.participantKind === kind)
                    cards.push({ record: p, pedestrianPath: false, id: Number(p.routingId) })
            })
            if (kind === "pedestrian")
                (sceneDraftData.pedestrians || []).forEach(function(p) {
                    cards.push({ record: p, pedestrianPath: true, id: Number(p.pathId) })
                })
            return cards.sort(function(a, b) { return a.id - b.id })
        }
        function sceneDraftCardCount(kind) { return draftCards(kind).length }
        function sceneDraftCardAt(kind, index) { return draftCards(kind)[index] || ({}) }
        function sceneDraftCardIndex(kind, id) {
            return draftCards(kind).map(function(card) { return card.id }).indexOf(Number(id))
        }
        // A saved scene's cards as the controller keeps them: the selected
        // scene's participants of the kind, each with its script route; on
        // the pedestrian tab its paths too, in order of creation; on the ego
        // tab its executive routes.
        readonly property var savedReads: ({ cards: 0 })
        function savedScene() {
            var id = selectedSceneId.indexOf("scene:") === 0 ? Number(selectedSceneId.substring(6)) : 0
            return id > 0 ? fragmentSceneItems.filter(function(s) { return Number(s.rawId) === id })[0] || null
                          : null
        }
        function savedCards(kind) {
            var scene = savedScene()
            if (!scene)
                return []
            if (kind === "ego")
                return scriptRouteItems.filter(function(r) {
                    return Number(r.sceneId) === Number(scene.rawId) && r.routeRole === "executive"
                            && (r.participantKind || "ego") === "ego"
                }).map(function(r) { return { record: r, pedestrianPath: false, id: Number(r.routingId) } })
            var cards = (scene.participants || []).filter(function(p) { return p.participantKind === kind })
                .map(function(p) {
                    var route = scriptRouteItems.filter(function(r) {
                        return Number(r.routingId) === Number(p.routingId)
                    })[0]
                    return { record: p, route: route, pedestrianPath: false, id: Number(p.routingId || 0) }
                })
            if (kind !== "pedestrian")
                return cards
            ;(scene.pedestrians || []).forEach(function(p) {
                cards.push({ record: p, pedestrianPath: true, id: Number(p.pathId) })
            })
            return cards.sort(function(a, b) { return a.id - b.id })
        }
        signal savedSceneCardsChanged()
        function savedSceneCardCount(kind) { return savedCards(kind).length }
        function savedSceneCardAt(kind, index) { ++savedReads.cards; return savedCards(kind)[index] || ({}) }
        function savedSceneCardIndex(kind, id) {
            return savedCards(kind).map(function(card) { return card.id }).indexOf(Number(id))
        }
        function savedSceneOutline() {
            var scene = savedScene()
            return scene ? Object.assign({}, scene, { participants: (scene.participants || []).filter(function(p) {
                return Number(p.scriptType) === 4
            }) }) : {}
        }
        function externalTrajectoryGroups(sceneId, kind) {
            return externalTrajectoryItems.filter(function(batch) {
                return Number(batch.fragmentSceneId) === sceneId && Number(batch.participantKind) === kind
            }).map(function(batch) {
                return Object.assign({}, batch, { objects: undefined, objectRows: (batch.objects || []).length })
            })
        }
        function externalTrajectoryObject(batchId, index) {
            var batch = externalTrajectoryItems.filter(function(b) { return Number(b.id) === batchId })[0]
            return batch ? (batch.objects || [])[index] || ({}) : ({})
        }
        function sceneDraftParticipant(id) {
            var found = (sceneDraftData.participants || []).filter(function(p) { return Number(p.routingId) === id })
            return found.length > 0 ? found[0] : ({})
        }
        // As on the controller, the cards change with the summary's signal.
        property var signalCards: ({})
        signal signalPlanSummaryChanged()
        onSignalCardsChanged: signalPlanSummaryChanged()

        function record(name, args) { calls = calls.concat([{ name: name, args: args }]) }
        // The stored scene's waypoints as the host answers a card's ask.
        property var storedWaypoints: ({})
        function sceneRouteWaypoints(id) { return storedWaypoints[id] || [] }
        // Counted outside any property: a binding that asks must not depend on it.
        readonly property var reads: ({ draftWaypoints: 0 })
        function sceneDraftWaypoints(id) {
            ++reads.draftWaypoints
            var routes = (sceneDraftData.egos || []).concat(sceneDraftData.participants || [])
            for (var i = 0; i < routes.length; ++i) {
                if (Number(routes[i].routingId) === Number(id))
                    return routes[i].waypoints || []
            }
            return []
        }
        // A card shows the same waypoints an edit takes, in this double.
        function sceneDraftCardWaypoints(id) { return sceneDraftWaypoints(id) }
        function beginEditSelectedScene() { record("begin", []); sceneDraftActive = true; return true }
        function updateSceneDraft(payload) { record("update", [payload]); return true }
        function removeSceneDraftParticipant(id) { record("remove", [id]); return true }
        function requestEditCommand(key, payload) { record(key, [payload]); return true }
        function commitSignalCard(commands) { record("commitSignalCard", [commands]); return true }
        function beginTrajectoryRouteEdit(item) { record("trajectoryEdit", [item.routingId]); return true }
        function activateEditEntry(entry) { record("entry", [entry]); return true }
    }

    QtObject {
        id: canvas

        property var hiddenRouteIds: []
        property real highlightedRouteId: 0
        property bool routeCreationActive: false
        property int routeDraftPointCount: 0
        property var calls: []
        function locateRouteForDisplay(id) { calls = calls.concat(["locate " + id]) }
        function toggleRouteVisible(id) { calls = calls.concat(["toggle " + id]) }
    }

    AutoEditPanel {
        id: participants
        width: 560
        height: 1500
        panelKind: "participants"
        workspaceController: controller
        canvasController: canvas
        hasScene: true
    }

    AutoEditPanel {
        id: elements
        width: 560
        height: 1500
        visible: false
        panelKind: "elements"
        workspaceController: controller
        canvasController: canvas
        hasScene: true
    }

    function draft() {
        return {
            egos: [{ routingId: 1, name: "主车A", routeLevel: "lane",
                     waypoints: [{ id: 31, desiredSpeedKmh: 40, stopTimeSec: 0 }] }],
            participants: [
                { routingId: 12, participantKind: "pedestrian", name: "车辆行人" },
                { routingId: 7, participantKind: "motor", name: "背景车", routeLevel: "lane",
                  dispatchTimes: [{ time: 2, vehicleTypeCode: 1, laneNumber: 0 }],
                  waypoints: [{ id: 41, desiredSpeedKmh: 30, stopTimeSec: 0 },
                              { id: 42, desiredSpeedKmh: 20, stopTimeSec: 0 }] }],
            pedestrians: [{ pathId: 20, name: "流B" }, { pathId: 5, name: "流A" },
                          { pathId: 9, name: "只读", readOnly: true }]
        }
    }

    function findChild(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        var kids = root.children || []
        for (var i = 0; i < kids.length; ++i) {
            var found = findChild(kids[i], name)
            if (found)
                return found
        }
        if (root.contentItem && root.contentItem !== root) {
            var inContent = findChild(root.contentItem, name)
            if (inContent)
                return inContent
        }
        return null
    }

    // A draft of `count` objects imported in exact mapping as batch 4.
    function importedDraft(count) {
        var participants = []
        var objects = []
        for (var i = 0; i < count; ++i) {
            participants.push({ routingId: 1000 + i, participantKind: "motor", name: "car_" + i,
                                routeLevel: "trajectory", importBatchId: "4", trajectoryExecutionMode: 1,
                                points: [{ x: i, y: 0 }, { x: i, y: 50 }] })
            objects.push({ objectId: "car_" + i, pointCount: 1000, name: "car_" + i })
        }
        controller.externalTrajectoryItems = [{ id: 4, fragmentSceneId: 3, participantKind: 1, objectCount: count,
                                                pathBacked: true, objects: objects }]
        return { egos: [], participants: participants, pedestrians: [] }
    }

    // The items under `root` that `accepts` (a view's content item is one
    // of its children).
    function countWhere(root, accepts) {
        var count = accepts(root) ? 1 : 0
        var kids = root.children || []
        for (var i = 0; i < kids.length; ++i)
            count += countWhere(kids[i], accepts)
        return count
    }

    function participantCards() {
        return countWhere(participants, function(item) { return item.cardKind === "participant" })
    }

    TestCase {
        name: "EditCards"
        when: windowShown

        function init() {
            controller.sceneDraftActive = true
            controller.sceneDraftData = scene.draft()
            controller.participantSubTab = "pedestrian"
            controller.externalTrajectoryItems = []
            controller.calls = []
            controller.reads.draftWaypoints = 0
            canvas.highlightedRouteId = 0
            canvas.routeCreationActive = false
            canvas.routeDraftPointCount = 0
        }

        // A thousand imported objects: the panel makes the cards in view,
        // the batch's card the rows in view; a card picked on the canvas is
        // made and shown, and the Delete key reaches it.
        function test_manyImportedObjectsMakeOnlyTheShownCards() {
            controller.sceneDraftData = scene.importedDraft(1000)
            controller.reads.draftWaypoints = 0
            controller.participantSubTab = "motor"
            waitForRendering(participants)
            // A card is at least its 48 px header tall.
            var shown = Math.ceil(participants.height / 48) + 1
            var cards = scene.participantCards()
            verify(cards > 0 && cards <= shown, cards + " cards made")
            // Exactly mapped: their cards show no waypoints and fetch none.
            compare(controller.reads.draftWaypoints, 0)

            verify(participants.focusParticipantRouting(1900))
            var card = findChild(participants, "participantCard_1900")
            verify(card)
            var top = card.mapToItem(participants, 0, 0).y
            verify(top >= 0 && top < participants.height, "card at " + top)
            compare(controller.calls, [])
            verify(scene.participantCards() <= shown)
            // A change of the draft keeps the card where it was.
            controller.sceneDraftData = scene.importedDraft(1000)
            card = findChild(participants, "participantCard_1900")
            verify(card)
            compare(card.mapToItem(participants, 0, 0).y, top)

            canvas.highlightedRouteId = 1500
            verify(participants.removeSelectedCard())
            compare(controller.calls[0], { name: "remove", args: [1500] })

            participants.focusParticipantRouting(1999)
            var group = findChild(participants, "trajectoryGroup_4")
            verify(group)
            var rows = scene.countWhere(group, function(item) {
                return String(item.objectName).indexOf("trajectoryObject_") === 0
            })
            verify(rows > 0 && rows <= 8, rows + " object rows made")
        }

        function test_pedestrianCardsInCreationOrder() {
            var items = participants.compactParticipantItems("pedestrian")
            compare(items.map(function(item) { return item.routingId > 0 ? item.routingId : item.pathId }),
                    [5, 9, 12, 20])
            compare(items[2].mobilityModel, "vehicle")
            compare(participants.compactParticipantItems("ego").length, 1)
        }

        // A saved scene of many imported objects: the tab counts them all,
        // reads only the cards it shows, and finds one picked on the canvas.
        function test_savedSceneReadsOnlyTheCardsShown() {
            var many = []
            for (var i = 0; i < 3000; ++i)
                many.push({ routingId: 100 + i, participantKind: "motor", routeLevel: "trajectory" })
            controller.sceneDraftActive = false
            controller.participantSubTab = "motor"
            controller.fragmentSceneItems = [{ rawId: 3, participants: many }]
            controller.savedReads.cards = 0
            controller.workspaceSnapshotChanged()
            waitForRendering(participants)
            compare(participants.cardCount, 3000)
            verify(findChild(participants, "participantCard_100"))
            verify(controller.savedReads.cards > 0 && controller.savedReads.cards < 200,
                   controller.savedReads.cards + " cards read")
            verify(participants.focusParticipantRouting(2900))
            verify(findChild(participants, "participantCard_2900"))
            controller.fragmentSceneItems = []
        }

        function test_savedParticipantWithoutRoute() {
            controller.sceneDraftActive = false
            controller.fragmentSceneItems = [{ rawId: 3, participants: [{ routingId: 50, participantKind: "motor" }] }]
            controller.workspaceSnapshotChanged()
            var items = participants.compactParticipantItems("motor")
            compare(items.length, 1)
            compare(items[0].routeLevel, "lane")
            compare(items[0].name, "背景机动车")
            compare(items[0].obeyRoadSpeedLimits, false)
            controller.selectedSceneId = "continuous:3"
            compare(participants.compactParticipantItems("motor").length, 0)
            controller.selectedSceneId = "scene:3"
        }

        // A card makes the sections its route shows, and only those: the
        // ego's interaction, a traffic flow's totals, a pedestrian flow's
        // duration and count.
        function test_cardsMakeTheSectionsTheirRouteShows() {
            var data = scene.draft()
            data.participants.push({ routingId: 8, participantKind: "motor", name: "车流", routeLevel: "lane",
                                     dispatchIntervals: [{ fromTime: 0, toTime: 59, vehicleCount: 10 }] })
            data.pedestrians[0].durationSec = 30
            data.pedestrians[0].pedestrianCount = 12
            controller.sceneDraftData = data
            var sections = ["egoInteractionChoice", "flowDurationField", "trafficFlowButton", "pedestrianCountField"]
            var cases = [["ego", 1, { egoInteractionChoice: "" }],
                         ["motor", 7, {}],
                         ["motor", 8, { flowDurationField: "60", trafficFlowButton: "" }],
                         ["pedestrian", 20, { pedestrianCountField: "12" }]]
            cases.forEach(function(entry) {
                controller.participantSubTab = entry[0]
                waitForRendering(participants)
                var card = findChild(participants, "participantCard_" + entry[1])
                verify(card, "card " + entry[1])
                sections.forEach(function(name) {
                    var section = findChild(card, name)
                    var expected = entry[2][name]
                    if (expected === undefined) {
                        verify(!section || !section.visible, name + " in card " + entry[1])
                        return
                    }
                    verify(section && section.visible, name + " missing in card " + entry[1])
                    if (expected !== "")
                        compare(section.input.text, expected)
                })
            })
        }

        function test_renameSendsTrimmedTitle() {
            var item = participants.compactParticipantItems("pedestrian")[0]
            participants.renameParticipantCard(item, "新流")
            compare(controller.calls[0].name, "pedestrian.update")
            compare(controller.calls[0].args[0].pathId, 5)
            compare(controller.calls[0].args[0].name, "新流")
            participants.renameParticipantCard(participants.compactParticipantItems("ego")[0], "主车B")
            compare(controller.calls[1].args[0], { routingId: 1, name: "主车B" })
        }

        function test_firstWaypointStopSendsSpeedZero_data() {
            return [
                { tag: "first stop", field: "waypointStop_0", value: "5", speeds: [0, 20], stops: [5, 0] },
                { tag: "second stop", field: "waypointStop_1", value: "3", speeds: [30, 20], stops: [0, 3] },
                { tag: "speed", field: "waypointSpeed_1", value: "25", speeds: [30, 25], stops: [0, 0] }
            ]
        }

        function test_firstWaypointStopSendsSpeedZero(data) {
            controller.participantSubTab = "motor"
            waitForRendering(participants)
            var card = findChild(participants, "participantCard_7")
            verify(card)
            var field = findChild(card, data.field)
            verify(field)
            field.input.text = data.value
            field.input.editingFinished()
            tryVerify(function() { return controller.calls.length > 0 })
            var payload = controller.calls[0].args[0]
            compare(controller.calls[0].name, "update")
            compare(payload.routingId, 7)
            compare(payload.waypointSettings.map(function(s) { return s.desiredSpeedKmh }), data.speeds)
            compare(payload.waypointSettings.map(function(s) { return s.stopTimeSec }), data.stops)
        }

        // An edit of a saved scene's card opens the draft first; the cards
        // are then made anew from the draft, and the edit still reaches it.
        function test_editWithoutDraftReachesTheDraftItOpens() {
            controller.sceneDraftActive = false
            controller.fragmentSceneItems = [{ rawId: 3, participants: [{ routingId: 7, participantKind: "motor",
                                                                          routeLevel: "lane" }] }]
            controller.participantSubTab = "motor"
            controller.workspaceSnapshotChanged()
            waitForRendering(participants)
            var field = findChild(findChild(participants, "participantCard_7"), "departureTimeField")
            verify(field)
            field.input.text = "8"
            field.input.editingFinished()
            tryVerify(function() { return controller.calls.length > 1 })
            compare(controller.calls[0].name, "begin")
            compare(controller.calls[1].name, "update")
            compare(controller.calls[1].args[0].routingId, 7)
            compare(controller.calls[1].args[0].dispatchTimes[0].time, 8)
        }

        // A saved scene's card asks the host for its waypoints (the
        // snapshot leaves them out); a speed typed into it opens the draft
        // and reaches it: no script error, and the draft takes the speed.
        function test_typedWaypointSpeedReachesTheDraft() {
            controller.sceneDraftActive = false
            controller.storedWaypoints = { 7: [{ id: 41, desiredSpeedKmh: 30, stopTimeSec: 0 }] }
            controller.fragmentSceneItems = [{ rawId: 3, participants: [
                { routingId: 7, participantKind: "motor", routeLevel: "lane", waypointCount: 1 }] }]
            controller.participantSubTab = "motor"
            controller.workspaceSnapshotChanged()
            waitForRendering(participants)
            var field = findChild(findChild(participants, "participantCard_7"), "waypointSpeed_0")
            verify(field)
            mouseClick(field.input)
            field.input.selectAll()
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_Return)
            tryVerify(function() { return controller.calls.length > 1 })
            compare(controller.calls[0].name, "begin")
            compare(controller.calls[1].name, "update")
            var settings = controller.calls[1].args[0].waypointSettings
            compare(settings.filter(function(s) { return s.id === 41 })[0].desiredSpeedKmh, 55)
        }

        function test_departureWithoutRecordTakesFirstType() {
            var draft = scene.draft()
            draft.participants[1].dispatchTimes = []
            draft.participants[1].availableVehicleTypes = [{ code: 4, name: "小客车" }]
            controller.sceneDraftData = draft
            controller.participantSubTab = "motor"
            waitForRendering(participants)
            var field = findChild(findChild(participants, "participantCard_7"), "departureTimeField")
            field.input.text = "8"
            field.input.editingFinished()
            tryVerify(function() { return controller.calls.length > 0 })
            compare(controller.calls[0].args[0], { routingId: 7, dispatchMode: 1, dispatchIntervals: [],
                                                   dispatchTimes: [{ vehicleTypeCode: 4, time: 8, laneNumber: 0 }] })
        }

        // Delete with the element tab shown: the element panel finds no
        // card, the participant panel deletes the highlighted ego route.
        function test_deleteKey() {
            controller.participantSubTab = "ego"
            controller.elementSubTab = "obstacle"
            waitForRendering(participants)
            compare(participants.removeSelectedCard(), false)
            canvas.highlightedRouteId = 1
            compare(elements.removeSelectedCard(), false)
            compare(participants.removeSelectedCard(), true)
            compare(controller.calls[0], { name: "remove", args: [1] })

            canvas.routeCreationActive = true
            canvas.routeDraftPointCount = 2
            compare(participants.removeSelectedCard(), false)
            canvas.routeCreationActive = false

            controller.participantSubTab = "pedestrian"
            waitForRendering(participants)
            canvas.highlightedRouteId = 9
            compare(participants.removeSelectedCard(), false)
            canvas.highlightedRouteId = 5
            compare(participants.removeSelectedCard(), true)
            compare(controller.calls[1], { name: "pedestrian.remove", args: [{ pathId: 5 }] })
        }

        function showElements(tab) {
            controller.elementSubTab = tab
            elements.visible = true
            waitForRendering(elements)
        }

        // Controller 2's 60 s plan 8 with these phases, as the workspace
        // controller hands it to the cards.
        function planSummary(phases, nextPhaseName, lampIds) {
            var plan = { id: 8, controllerId: 2, name: "方案", cycleTime: 60 }
            return { controllers: [{ id: 2, name: "路口" }], plans: [plan], phases: phases,
                     lamps: lampIds.map(function(id) { return { id: id } }),
                     cards: { "2": { plan: plan, phases: phases, nextPhaseName: nextPhaseName } }, lampIds: lampIds }
        }

        // A controller with a 60 s plan: phase 1 green and lamps 3 and 5,
        // phase 2 red and lamp 4; lamp 6 is free.
        function signalBody() {
            controller.signalCards = planSummary(
                [{ id: 81, planId: 8, name: "相位1", colorIntervals: [{ color: "green", interval: 60 }],
                   signalLampIdList: [3, 5] },
                 { id: 82, planId: 8, name: "相位2", colorIntervals: [{ color: "red", interval: 60 }],
                   signalLampIdList: [4] }], "相位3", [3, 4, 5, 6])
            showElements("signal")
            return findChild(findChild(elements, "elementCard_signal_2"), "signalCycleField").parent
        }

        // A lamp taken by one phase is not offered to the other; given
        // back, it is offered again; the same lamps in another order
        // change nothing.
        function test_lampListOffersFreeLamps() {
            var body = signalBody()
            var first = findChild(body, "phaseName_0").parent
            var second = findChild(body, "phaseName_1").parent
            compare(first.offered, [3, 5, 6])
            compare(second.offered, [4, 6])
            first.toggleLamp(6)
            compare(second.offered, [4])
            verify(body.dirty)
            first.toggleLamp(6)
            compare(second.offered, [4, 6])
            verify(!body.dirty)
            body.rows[0].lamps = [5, 3]
            body.touch()
            verify(!body.dirty)
            controller.signalCards = ({})
            elements.visible = false
        }

        // A lamp bound elsewhere (the canvas's binding window) shows on the
        // card at once: the summary changes, the card does not.
        function test_cardShowsANewBinding() {
            var body = signalBody()
            var card = findChild(elements, "elementCard_signal_2")
            compare(body.rows[1].lamps, [4])
            var summary = JSON.parse(JSON.stringify(controller.signalCards))
            summary.cards["2"].phases[1].signalLampIdList = [4, 6]
            controller.signalCards = summary
            compare(findChild(elements, "elementCard_signal_2"), card)
            compare(body.rows[1].lamps, [4, 6])
            verify(!body.dirty)
            controller.signalCards = ({})
            elements.visible = false
        }

        // Typed durations count at once, so the first click on "确定" after
        // typing takes the colours.
        function test_colourDurationsCountAsTyped() {
            var body = signalBody()
            body.openColourEditor(0)
            var editor = body.colourEditor
            tryCompare(editor, "visible", true)
            var root = editor.contentItem
            var accept = findChild(root, "acceptColoursButton")
            mouseClick(findChild(root, "addColourButton"))
            tryVerify(function() { return findChild(root, "colourDuration_0") !== null })
            var first = findChild(root, "colourDuration_0")
            mouseClick(first)
            // Typed: "5" leaves 6 s for 60, "59" makes 60.
            first.selectAll()
            first.remove(0, first.length)
            first.insert(0, "5")
            compare(editor.totalTime, 6)
            verify(!accept.enabled)
            first.insert(1, "9")
            compare(editor.totalTime, 60)
            verify(accept.enabled)
            mouseClick(accept)
            tryCompare(editor, "visible", false)
            compare(controller.calls.length, 1)
            compare(controller.calls[0].args[0][0].payload.colorIntervals,
                    [{ color: "green", interval: 59 }, { color: "red", interval: 1 }])
            controller.signalCards = ({})
            elements.visible = false
        }

        // "确定" only while the colours add up to the cycle; at most 32
        // colours, never fewer than one; accepting writes the phase.
        function test_colourEditor() {
            var body = signalBody()
            body.openColourEditor(0)
            var editor = body.colourEditor
            tryCompare(editor, "visible", true)
            var root = editor.contentItem
            var accept = findChild(root, "acceptColoursButton")
            var add = findChild(root, "addColourButton")
            compare(editor.colours, [{ color: "G", interval: 60 }])
            verify(accept.enabled)
            tryVerify(function() { return findChild(root, "deleteColour_0") !== null })
            verify(!findChild(root, "deleteColour_0").enabled)

            add.clicked()
            compare(editor.colours[1], { color: "R", interval: 1 })
            verify(!accept.enabled)
            verify(findChild(root, "colourCheckLine").text.indexOf("不能保存") > 0)
            editor.setEntry(0, "interval", 57)
            editor.setEntry(1, "color", "Y")
            editor.setEntry(1, "interval", 3)
            verify(accept.enabled)
            tryVerify(function() { return findChild(root, "deleteColour_0") && findChild(root, "deleteColour_0").enabled })

            var full = []
            for (var i = 0; i < 32; ++i)
                full.push({ color: "R", interval: 1 })
            editor.colours = full
            verify(!add.enabled)
            editor.colours = [{ color: "G", interval: 57 }, { color: "Y", interval: 3 }]
            verify(add.enabled)

            accept.clicked()
            tryCompare(editor, "visible", false)
            compare(controller.calls.length, 1)
            var commands = controller.calls[0].args[0]
            compare(commands.map(function(c) { return c.key }), ["signal.savePhase"])
            compare(commands[0].payload.colorIntervals, [{ color: "green", interval: 57 }, { color: "amber", interval: 3 }])
            controller.signalCards = ({})
            elements.visible = false
        }

        // The network's obstacles and the selected scene's; a network
        // obstacle's delete asks the host with its scope, which refuses it.
        function test_obstacleCards() {
            controller.obstacleItems = [
                { id: "obstacle:1", rawId: 1, name: "路障", scope: "network", scopeText: "路网级" },
                { id: "obstacle:2", rawId: 2, name: "锥桶", scope: "scene", scopeText: "场景级", fragmentSceneId: 3 },
                { id: "obstacle:3", rawId: 3, name: "别处", scope: "scene", scopeText: "场景级", fragmentSceneId: 4 }]
            showElements("obstacle")
            var network = findChild(elements, "elementCard_obstacle_1")
            verify(network)
            verify(findChild(elements, "elementCard_obstacle_2"))
            compare(findChild(elements, "elementCard_obstacle_3"), null)
            verify(network.showDeleteAction)
            network.removeConfirmed()
            compare(controller.calls[0].name, "obstacle.delete")
            compare(controller.calls[0].args[0].scope, "network")
            controller.obstacleItems = []
            elements.visible = false
        }

        // Titles, a lost ego route, a negative TTC, an empty TTC, and the
        // card of a saved scene.
        function test_triggerCards() {
            var draft = scene.draft()
            draft.participants[1].scriptType = 4
            draft.participants[1].triggerName = "背景车触发器"
            draft.participants[1].executiveRoutingId = 1
            draft.participants[1].desiredParamValue = 0.8
            draft.participants.push({ routingId: 8, participantKind: "motor", name: "切入车", scriptType: 4,
                                      triggerName: "切入", executiveRoutingId: 99, desiredParamValue: 1 })
            controller.sceneDraftData = draft
            showElements("trigger")
            var named = findChild(elements, "elementCard_trigger_7")
            var lost = findChild(elements, "elementCard_trigger_8")
            compare(named.titleText, "触发器1")
            compare(lost.titleText, "切入")
            compare(lost.chosenEgo, 0)

            var ttc = findChild(named, "triggerTtcField")
            ttc.text = "-1.5"
            ttc.editingFinished()
            compare(named.ttcText, "-1.50")
            compare(controller.calls.length, 1)
            compare(controller.calls[0].name, "trigger.save")
            compare(controller.calls[0].args[0].desiredParamValue, -1.5)
            compare(controller.calls[0].args[0].executiveRoutingId, 1)

            ttc.text = ""
            ttc.textEdited()
            ttc.editingFinished()
            findChild(named, "triggerProtectSwitch").clicked()
            findChild(lost, "triggerTtcField").editingFinished()
            compare(controller.calls.length, 1)

            controller.sceneDraftActive = false
            controller.fragmentSceneItems = [{ id: "scene:3", rawId: 3, egos: draft.egos,
                                               participants: draft.participants }]
            controller.workspaceSnapshotChanged()
            waitForRendering(elements)
            var saved = findChild(elements, "elementCard_trigger_7")
            verify(findChild(saved, "editTriggerButton").visible)
            verify(!findChild(saved, "triggerTtcField").visible)
            verify(!findChild(saved, "triggerEgoChoice").enabled)
            controller.fragmentSceneItems = []
            elements.visible = false
        }

        function test_cycleChangeWaitsForPhases() {
            controller.signalCards = planSummary(
                [{ id: 81, planId: 8, name: "相位1", colorIntervals: [{ color: "green", interval: 60 }],
                   signalLampIdList: [3] },
                 { id: 82, planId: 8, name: "相位 3", colorIntervals: [{ color: "R", interval: 60 }],
                   signalLampIdList: [4] }], "相位4", [3, 4, 5])
            controller.elementSubTab = "signal"
            elements.visible = true
            waitForRendering(elements)
            var card = findChild(elements, "elementCard_signal_2")
            verify(card)
            var cycle = findChild(card, "signalCycleField")
            var body = cycle.parent
            compare(body.newPhaseName, "相位4")
            compare(body.lamps, [3, 4, 5])
            body.cycleText = "90"
            verify(body.dirty)
            verify(!body.valid)
            cycle.input.editingFinished()
            compare(controller.calls.length, 0)

            body.rows[0].colors = [{ color: "G", interval: 87 }, { color: "Y", interval: 3 }]
            body.touch()
            body.commit()
            compare(controller.calls.length, 0)
            body.rows[1].colors = [{ color: "R", interval: 90 }]
            body.rows[1].lamps = [5, 4]
            body.touch()
            body.commit()
            compare(controller.calls.length, 1)
            var commands = controller.calls[0].args[0]
            compare(controller.calls[0].name, "commitSignalCard")
            compare(commands.map(function(c) { return c.key }), ["signal.savePlan", "signal.savePhase", "signal.savePhase"])
            compare(commands[0].payload.cycleTime, 90)
            compare(commands[1].payload.colorIntervals, [{ color: "green", interval: 87 }, { color: "amber", interval: 3 }])
            compare(commands[2].payload.signalLampIds, [5, 4])
            elements.visible = false
        }
    }
}
