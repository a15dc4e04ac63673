.pragma library
.import "AutoEditCardItems.js" as Items

// What a participant card's settings show and the draft updates they send.

function numberText(value) {
    var number = Number(value)
    return value === undefined || value === null || value === "" || !isFinite(number) ? "--" : number.toFixed(2)
}

function imported(item) {
    return String(item.importBatchId || "") !== ""
}

function exactlyMapped(item) {
    return imported(item) && Number(item.trajectoryExecutionMode) === 1
}

function vehicleItem(item) {
    return item.mobilityModel === "vehicle"
}

function vehiclePedestrian(item) {
    return vehicleItem(item) && item.participantKind === "pedestrian"
}

function flowMode(item) {
    return Items.listOf(item.dispatchTimes).length === 0 && Items.listOf(item.dispatchIntervals).length > 0
}

function firstDeparture(item) {
    var times = Items.listOf(item.dispatchTimes)
    return times.length > 0 ? times[0] : ({})
}

// A card's waypoints, asked for while it is shown: a draft's of its record
// (the page's copy leaves them out), a saved route's of the host (the
// snapshot leaves them out). `record` is read so that a binding asks again
// when the draft changes.
function waypointsOf(item, controller, record) {
    void record
    // An exactly mapped trajectory's card shows none of its points: a
    // thousand of them are not fetched and copied for nothing.
    if (exactlyMapped(item))
        return []
    if (!controller || Number(item.routingId) <= 0)
        return Items.listOf(item.waypoints)
    return Items.listOf(item.draft ? controller.sceneDraftCardWaypoints(Number(item.routingId))
                                   : controller.sceneRouteWaypoints(Number(item.routingId)))
}

// `record`: the open draft's record as the panel holds it (each read of
// the controller's copies the whole draft).
function vehicleTypeOptions(item, controller, record) {
    var own = Items.listOf(item.availableVehicleTypes)
    if (own.length > 0)
        return own
    if (!controller)
        return []
    var kind = item.participantKind
    if (kind === "pedestrian" && controller.sceneDraftActive)
        return Items.listOf((record || {}).pedestrianVehicleTypes)
    if (kind === "motor" || kind === "nonmotor" || kind === "pedestrian")
        return Items.editorTypesOf(controller.editorData, kind)
    return []
}

function flowTotals(item) {
    var duration = 0
    var count = 0
    Items.listOf(item.dispatchIntervals).forEach(function(interval) {
        duration += Math.max(0, Number(interval.toTime || 0) - Number(interval.fromTime || 0) + 1)
        count += Number(interval.vehicleCount || 0)
    })
    return { duration: duration, count: count }
}

// The draft's own record of a card: a participant or ego by route, or a
// pedestrian flow by path.
function draftRecord(controller, item) {
    var draft = controller && controller.sceneDraftActive ? (controller.sceneDraftOutline || {}) : null
    if (!draft)
        return null
    if (item.participantKind !== "ego" && vehicleItem(item)) {
        var participant = controller.sceneDraftParticipant(Number(item.routingId))
        return participant.routingId !== undefined ? participant : null
    }
    var lists = item.participantKind === "pedestrian"
              ? [[Items.listOf(draft.pedestrians), "pathId", Number(item.pathId)]]
              : [[Items.listOf(draft.egos), "routingId", Number(item.routingId)]]
    for (var l = 0; l < lists.length; ++l) {
        var entries = lists[l][0]
        for (var i = 0; i < entries.length; ++i) {
            if (Number(entries[i][lists[l][1]]) === lists[l][2])
                return entries[i]
        }
    }
    return null
}

// Every waypoint with one field changed; a stop at the first waypoint
// means the vehicle starts there standing.
function waypointPayload(waypoints, routingId, waypointId, field, value) {
    var settings = Items.listOf(waypoints).map(function(waypoint, index) {
        var setting = { id: Number(waypoint.id), desiredSpeedKmh: Number(waypoint.desiredSpeedKmh || 0),
                        stopTimeSec: Number(waypoint.stopTimeSec || 0) }
        if (setting.id === Number(waypointId))
            setting[field] = Number(value)
        if (index === 0 && setting.stopTimeSec > 0)
            setting.desiredSpeedKmh = 0
        return setting
    })
    return { routingId: Number(routingId), waypointSettings: settings }
}

function departurePayload(record, routingId, options, field, value) {
    var first = firstDeparture(record)
    var departure = {
        vehicleTypeCode: Number(Items.valueOf(first, "vehicleTypeCode", options.length > 0 ? options[0].code : 0)),
        time: Number(Items.valueOf(first, "time", 0)),
        laneNumber: Number(Items.valueOf(first, "laneNumber", 0))
    }
    departure[field] = Number(value)
    return { routingId: Number(routingId), dispatchMode: 1, dispatchTimes: [departure], dispatchIntervals: [] }
}

// Null when the record already is in that mode.
function dispatchSelectionPayload(record, routingId, selection) {
    if ((selection === "flow") === flowMode(record))
        return null
    return { routingId: Number(routingId), dispatchSelection: selection }
}

function pedestrianPayload(record, field, value) {
    var payload = { pathId: Number(record.pathId), durationSec: Number(record.durationSec || 0),
                    pedestrianCount: Number(record.pedestrianCount || 0),
                    compositionCode: Number(record.compositionCode || 0) }
    payload[field] = Number(value)
    return payload
}
