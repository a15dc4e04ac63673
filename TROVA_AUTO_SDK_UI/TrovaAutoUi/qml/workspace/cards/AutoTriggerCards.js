.pragma library

// What the trigger cards of the elements panel show and save: the draft's
// (or the selected scene's) TTC triggers, their titles, the ego routes a
// trigger may be bound to, and the payload of "trigger.save".

function listOf(value) {
    return value && value.length !== undefined ? value : []
}

// The fragment scene the controller shows: the open draft (`draft`, the
// caller's copy of it, when given), else the selected scene's snapshot entry.
function sceneRecord(controller, draft) {
    if (!controller)
        return null
    if (controller.sceneDraftActive)
        return draft || controller.sceneDraftOutline
    var selected = String(controller.selectedSceneId || "")
    if (selected.indexOf("scene:") !== 0)
        return null
    var outline = controller.savedSceneOutline()
    return outline && outline.participants !== undefined ? outline : null
}

function sceneTriggerParticipants(controller, draft) {
    var scene = sceneRecord(controller, draft)
    return listOf(scene ? scene.participants : []).filter(function(p) { return Number(p.scriptType) === 4 })
}

function triggerCardName(item, index) {
    var triggerName = String(item.triggerName || item.name || "").trim()
    var routeName = String(item.routingName || item.name || "").trim()
    if (triggerName === "" || triggerName === routeName || triggerName === routeName + "触发器"
            || triggerName === routeName + "的触发器")
        return "触发器" + (index + 1)
    return triggerName
}

function triggerEgoRoutingOptions(controller) {
    var scene = sceneRecord(controller)
    return listOf(scene ? scene.egos : []).filter(function(ego) { return Number(ego.routingId) > 0 })
        .map(function(ego) {
            var name = String(ego.name || "")
            return { label: name !== "" ? name : "未命名主车路径", value: Number(ego.routingId) }
        })
}

// The trigger's ego route when the scene still has it; 0 (no route shown)
// when it is gone, so that no other route is saved with it unless the user
// picks one.
function triggerExecutiveRoutingId(item, options) {
    var wanted = Number(item.executiveRoutingId)
    for (var i = 0; i < options.length; ++i) {
        if (options[i].value === wanted)
            return wanted
    }
    return 0
}

// Halves upwards, to two decimals: 0.125 gives 0.13, -0.125 gives -0.12.
function roundedTtc(seconds) {
    return Math.floor(Number(seconds) * 100 + 0.5) / 100
}

function triggerCardPayload(item, targetRoutingId, executiveRoutingId, relationType, desiredValue,
                            protectThirdParties, triggerName) {
    var payload = {
        sourceRoutingId: Number(item.routingId),
        routingId: Number(targetRoutingId),
        executiveRoutingId: Number(executiveRoutingId),
        scriptType: Number(relationType),
        desiredParamValue: roundedTtc(desiredValue),
        triggerType: 0,
        detailTriggerType: 101,
        triggerValue: 0,
        protectThirdParties: Number(relationType) === 4 && !!protectThirdParties,
        silent: true
    }
    var name = String(triggerName || item.triggerName || "").trim()
    if (name !== "")
        payload.triggerName = name
    return payload
}

// The category, detail type and trigger value are always those of a scene
// start; they are not read.
function saveTriggerCard(controller, item, targetRoutingId, executiveRoutingId, relationType, triggerCategory,
                         detailType, desiredValue, triggerValue, protectThirdParties, triggerName) {
    return controller.requestEditCommand("trigger.save",
                                         triggerCardPayload(item, targetRoutingId, executiveRoutingId, relationType,
                                                            desiredValue, protectThirdParties, triggerName))
}
