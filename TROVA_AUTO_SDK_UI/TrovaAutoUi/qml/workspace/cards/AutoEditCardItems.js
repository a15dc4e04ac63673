.pragma library

// The card items of the editing panel: what each participant and element
// card shows, built from the open draft or from the saved scene.

var iconRoot = "qrc:/TrovaAutoUi/qml/assets/icons/"

var participantCategories = [
    { key: "ego", label: "主车", icon: "vehicle.svg", accent: "#2f9bff" },
    { key: "motor", label: "背景机动车", icon: "vehicle.svg", accent: "#65c466" },
    { key: "nonmotor", label: "背景非机动车", icon: "bicycle.svg", accent: "#ffb43b" },
    { key: "pedestrian", label: "背景行人", icon: "pedestrian.svg", accent: "#a56cff" }
]

var elementCategories = [
    { key: "signal", label: "信号灯", icon: "traffic-light.svg", accent: "" },
    { key: "obstacle", label: "障碍物", icon: "obstacle.svg", accent: "#9aa6b2" },
    { key: "trigger", label: "触发器", icon: "trigger.svg", accent: "#ff4d5e" }
]

var elementEmptyTexts = {
    signal: "当前场景没有信号机，将按照 Corvex 路网中的信号配时",
    obstacle: "当前场景没有障碍物",
    trigger: "当前场景没有触发器"
}

function listOf(value) {
    return value && value.length !== undefined ? value : []
}

// Missing, null and "" give the default; 0 and false are values.
function valueOf(record, key, fallback) {
    if (!record)
        return fallback
    var value = record[key]
    return value === undefined || value === null || value === "" ? fallback : value
}

function category(kind) {
    for (var i = 0; i < participantCategories.length; ++i) {
        if (participantCategories[i].key === kind)
            return participantCategories[i]
    }
    return { key: kind, label: "参与者", icon: "vehicle.svg", accent: "" }
}

function elementCategory(kind) {
    for (var i = 0; i < elementCategories.length; ++i) {
        if (elementCategories[i].key === kind)
            return elementCategories[i]
    }
    return elementCategories[0]
}

function rawSceneId(controller) {
    var key = controller ? String(controller.selectedSceneId || "") : ""
    if (key.indexOf("scene:") !== 0)
        return 0
    var id = Number(key.substring(6))
    return isFinite(id) ? id : 0
}

function routeLevelText(level) {
    return level === "trajectory" ? "轨迹级" : level === "link" ? "道路级" : "车道级"
}

var vehicleLevelTip = "1. 车道级：绑定具体车道和途经点，可精确控制行驶位置。\n2. 道路级：只指定经过的道路，由运行逻辑选择具体车道。"

function routeLevelToolTip(kind) {
    if (kind === "pedestrian")
        return "1. 面域级：路径点需位于行人面域内，依赖行人面域完成寻路和出生。\n2. 轨迹级：严格沿设定轨迹运动，不受道路或行人面域限制，不偏离、不绕行；仿真控制时遇实体阻碍停车，完全映射仍按时间戳执行。"
    if (kind === "ego")
        return vehicleLevelTip
    return vehicleLevelTip + "\n3. 轨迹级：严格沿设定轨迹行驶，不受道路限制，不偏离、不绕行；仿真控制时遇障碍物、施工区、事故区停车，“对主车强势”不豁免，完全映射仍按时间戳执行。"
}

function egoItem(record, draft) {
    return {
        participantKind: "ego",
        routingId: Number(valueOf(record, "routingId", 0)),
        name: String(draft ? valueOf(record, "name", "未命名主车路径")
                           : valueOf(record, "routingName", valueOf(record, "name", "主车路径"))),
        routeLevel: String(valueOf(record, "routeLevel", "lane")),
        forcePass: !!valueOf(record, "forcePass", false),
        obeyRoadSpeedLimits: !!valueOf(record, "obeyRoadSpeedLimits", false),
        egoAssertiveToBackground: !!valueOf(record, "egoAssertiveToBackground", false),
        waypoints: listOf(valueOf(record, "waypoints", [])),
        points: listOf(valueOf(record, "points", [])),
        draft: draft
    }
}

// A saved participant takes its route fields from its own record first,
// then from its script route.
function vehicleItem(kind, participant, route, draft, editorTypes) {
    function own(key, fallback) { return valueOf(participant, key, fallback) }
    function either(key, fallback) {
        return draft ? own(key, fallback) : own(key, valueOf(route, key, fallback))
    }
    function routeOnly(key, fallback) {
        return draft ? own(key, fallback) : valueOf(route, key, fallback)
    }
    return {
        participantKind: kind,
        mobilityModel: "vehicle",
        routingId: Number(own("routingId", 0)),
        name: String(own("name", category(kind).label)),
        routingName: String(either("routingName", "")),
        routeLevel: String(either("routeLevel", "lane")),
        trajectoryInteractionMode: Number(either("trajectoryInteractionMode", 0)),
        trajectoryExecutionMode: Number(either("trajectoryExecutionMode", 0)),
        importBatchId: String(routeOnly("importBatchId", "")),
        importSourceFileName: String(routeOnly("importSourceFileName", "")),
        importObjectId: String(routeOnly("importObjectId", "")),
        scriptType: Number(own("scriptType", 0)),
        dispatchMode: Number(own("dispatchMode", -1)),
        dispatchTimes: listOf(own("dispatchTimes", [])),
        dispatchIntervals: listOf(own("dispatchIntervals", [])),
        forcePass: !!own("forcePass", false),
        obeyRoadSpeedLimits: !!routeOnly("obeyRoadSpeedLimits", false),
        availableVehicleTypes: draft ? listOf(own("availableVehicleTypes", [])) : listOf(editorTypes),
        waypoints: listOf(own("waypoints", [])),
        points: listOf(routeOnly("points", [])),
        draft: draft
    }
}

function pedestrianItem(record, draft) {
    return {
        participantKind: "pedestrian",
        mobilityModel: String(valueOf(record, "mobilityModel", "pedestrian_flow")),
        pathId: Number(valueOf(record, "pathId", 0)),
        routingId: 0,
        name: String(valueOf(record, "name", "背景行人路径")),
        pointCount: Number(valueOf(record, "pointCount", 0)),
        durationSec: Number(valueOf(record, "durationSec", 0)),
        pedestrianCount: Number(valueOf(record, "pedestrianCount", 0)),
        compositionCode: Number(valueOf(record, "compositionCode", 0)),
        startTimeMs: draft ? 0 : Number(valueOf(record, "startTimeMs", 0)),
        pedestrianTypeId: draft ? 0 : Number(valueOf(record, "pedestrianTypeId", 0)),
        readOnly: !!valueOf(record, "readOnly", false),
        draft: draft
    }
}

function cardId(item) {
    return item.participantKind === "pedestrian" && item.mobilityModel !== "vehicle" ? Number(item.pathId)
                                                                                    : Number(item.routingId)
}

function editorTypesOf(editorData, kind) {
    var data = editorData || {}
    return listOf(kind === "motor" ? data.motorVehicleTypes : kind === "nonmotor" ? data.nonmotorVehicleTypes
                                                                                  : data.pedestrianVehicleTypes)
}

// The item of a draft's card as the controller gives it: a participant's
// record, or a pedestrian path's.
function draftCardItem(kind, card) {
    if (!card || !card.record)
        return null
    return card.pedestrianPath ? pedestrianItem(card.record, true) : vehicleItem(kind, card.record, null, true, [])
}

// The number of a saved scene's cards of a tab; asked again as the
// selection changes.
function savedCardCount(controller, kind) {
    void controller.selectedSceneId
    return controller.savedSceneCardCount(kind)
}

// The item of a saved scene's card: a participant takes its route fields
// from its own record first, then from its script route.
function savedCardItem(controller, kind, index) {
    void controller.selectedSceneId
    var card = controller.savedSceneCardAt(kind, index)
    if (!card || !card.record)
        return null
    if (kind === "ego")
        return egoItem(card.record, false)
    if (card.pedestrianPath)
        return pedestrianItem(card.record, false)
    return vehicleItem(kind, card.record, card.route || null, false, editorTypesOf(controller.editorData, kind))
}

// `draftRecord` is the panel's copy of the open draft's record.
function compactParticipantItems(controller, draftRecord, kind) {
    if (!controller)
        return []
    var items = []
    if (controller.sceneDraftActive) {
        if (kind === "ego")
            return listOf((draftRecord || {}).egos).map(function(ego) { return egoItem(ego, true) })
        var count = controller.sceneDraftCardCount(kind)
        for (var i = 0; i < count; ++i)
            items.push(draftCardItem(kind, controller.sceneDraftCardAt(kind, i)))
        return items
    }
    var saved = savedCardCount(controller, kind)
    for (var j = 0; j < saved; ++j)
        items.push(savedCardItem(controller, kind, j))
    return items
}

function obstacleItems(controller) {
    var sceneId = rawSceneId(controller)
    return listOf(controller ? controller.obstacleItems : []).filter(function(obstacle) {
        var scope = String(valueOf(obstacle, "scope", "network"))
        return scope === "network" || (sceneId > 0 && Number(obstacle.fragmentSceneId) === sceneId)
    })
}

function inheritedPlan(controller, draftRecord, controllerId) {
    if (!controller || !controller.sceneDraftActive)
        return false
    var config = (draftRecord || {}).signalControlConfig || {}
    return listOf(config.sourceControllerMappings).some(function(mapping) {
        return Number(mapping.controllerId) === Number(controllerId)
    })
}

function elementItem(kind, entry, extra) {
    var item = {
        elementKind: kind,
        id: String(valueOf(entry, "id", "")),
        rawId: Number(valueOf(entry, "rawId", 0)),
        name: String(valueOf(entry, "name", "")),
        triggerName: "",
        routingId: Number(valueOf(entry, "routingId", 0)),
        routingName: String(valueOf(entry, "routingName", valueOf(entry, "name", "未关联"))),
        planId: Number(valueOf(entry, "planId", 0)),
        planName: String(valueOf(entry, "planName", "")),
        cycleTime: Number(valueOf(entry, "cycleTime", 0)),
        points: listOf(valueOf(entry, "points", [])),
        x: Number(valueOf(entry, "x", 0)),
        y: Number(valueOf(entry, "y", 0)),
        scope: String(valueOf(entry, "scope", "network")),
        scopeText: String(valueOf(entry, "scopeText", "路网级")),
        inheritedSignalPlan: false,
        fragmentSceneId: Number(valueOf(entry, "fragmentSceneId", 0)),
        executiveRoutingId: Number(valueOf(entry, "executiveRoutingId", 0)),
        scriptType: Number(valueOf(entry, "scriptType", 0)),
        triggerType: Number(valueOf(entry, "triggerType", 0)),
        triggerValue: Number(valueOf(entry, "triggerValue", 0)),
        detailTriggerType: Number(valueOf(entry, "detailTriggerType", 101)),
        desiredParamValue: Number(valueOf(entry, "desiredParamValue", 0)),
        protectThirdParties: !!valueOf(entry, "protectThirdParties", true),
        participantKind: String(valueOf(entry, "participantKind", "")),
        phaseId: Number(valueOf(entry, "phaseId", 0)),
        phaseName: String(valueOf(entry, "phaseName", "")),
        laneId: Number(valueOf(entry, "laneId", 0)),
        toLaneId: Number(valueOf(entry, "toLaneId", 0))
    }
    for (var key in extra)
        item[key] = extra[key]
    return item
}

// `triggers` are the scene's TTC trigger participants; `nameOf(entry, i)`
// titles them; `draftRecord` is the caller's copy of the open draft.
function compactElementItems(controller, draftRecord, kind, triggers, nameOf) {
    if (!controller)
        return []
    if (kind === "signal") {
        var summary = controller.signalCards || {}
        return listOf(summary.controllers).map(function(entry) {
            var card = (summary.cards || {})[String(valueOf(entry, "id", 0))]
            var plan = card && card.plan ? card.plan : {}
            return elementItem("signal", entry, {
                id: "signalController:" + entry.id,
                rawId: Number(valueOf(entry, "id", 0)),
                planId: Number(valueOf(plan, "id", 0)),
                planName: String(valueOf(plan, "name", "")),
                cycleTime: Number(valueOf(plan, "cycleTime", 0)),
                inheritedSignalPlan: inheritedPlan(controller, draftRecord, entry.id)
            })
        })
    }
    if (kind === "obstacle")
        return obstacleItems(controller).map(function(entry) { return elementItem("obstacle", entry, {}) })
    return listOf(triggers).map(function(entry, index) {
        return elementItem("trigger", entry, { triggerName: nameOf(entry, index) })
    })
}

function elementCardId(item) {
    return item.elementKind === "obstacle" ? Number(item.rawId) : Number(item.routingId)
}
