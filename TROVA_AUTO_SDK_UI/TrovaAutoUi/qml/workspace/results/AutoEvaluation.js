.pragma library

// What the evaluation panel shows of one result: choices, filters, texts
// and number formats. Nothing here recomputes a score.

var builtInVehicleNames = {
    "-1": "虚拟小客车（仿真控制）",
    "-2": "虚拟大客车（仿真控制）",
    "-3": "虚拟小客车（WSAD控制）",
    "-4": "虚拟小客车（方向键控制）"
}

var eventTypeLabels = {
    collision: "碰撞",
    ttc: "碰撞时间（TTC）过小",
    pet: "后侵入时间（PET）过短",
    redLight: "闯红灯",
    inducedHarshBrake: "诱发后车急刹",
    dataQuality: "数据质量提醒",
    laneDeparture: "车道偏离",
    wrongWay: "逆行",
    clearance: "最小净距",
    reverse: "倒车",
    longitudinalAcceleration: "纵向加速度",
    longitudinalJerk: "纵向加加速度",
    lateralAcceleration: "横向加速度",
    lateralJerk: "横向加加速度",
    yawRate: "横摆角速度",
    vehicleLimit: "超出车辆加减速能力"
}

var fixedEventTypes = ["collision", "redLight", "ttc", "pet", "inducedHarshBrake"]

var interactionMessages = {
    ego_eta_unavailable: "主车到达时间不可预测。",
    dynamics_acceleration_limit: "背景车达到最大加速度，目标 TTC 未达成。",
    dynamics_deceleration_limit: "背景车达到最大减速度，目标 TTC 未达成。",
    target_background_eta_nonpositive: "当前距离和速度无法命中目标 TTC。",
    third_party_safety_limit: "为避免碰撞，背景车控制受到安全限制。",
    background_path_ended_before_interaction_complete: "背景路径结束前双方未完整经过冲突点。"
}

var interactionStatusTexts = {
    completed: "双方均已通过冲突点，实际 TTC 已确定。",
    controlling: "仿真结束时该触发器仍在执行控制。",
    searching: "仿真结束前未形成可计算的交互区域。"
}

var gradeRanges = [["A", "[90, 100]"], ["B", "[80, 90)"], ["C", "[70, 80)"], ["D", "[60, 70)"], ["E", "[0, 60)"]]

function text(value) {
    return value === undefined || value === null ? "" : String(value)
}

function list(value) {
    return Array.isArray(value) ? value : (value && typeof value.length === "number" ? Array.prototype.slice.call(value) : [])
}

function isNumber(value) {
    return typeof value === "number" && isFinite(value)
}

function set(value) {
    var t = text(value)
    return t !== "" && t !== "0"
}

function sceneVehicles(result) {
    return list(result ? result.vehicleItems : []).filter(function(v) { return v && v.scope === "scene" })
}

function vehicleResultId(vehicle) {
    return text(vehicle.vehicleKey) + "|" + text(vehicle.sceneInstanceId)
}

// One option per scene instance of the vehicle items, in first order.
function sceneOptions(result, sceneName) {
    var options = []
    var seen = {}
    sceneVehicles(result).forEach(function(v) {
        var id = text(v.sceneInstanceId)
        if (id === "" || seen[id])
            return
        seen[id] = true
        var label = "场景 " + (options.length + 1)
        if (isNumber(v.fragmentSceneId) && v.fragmentSceneId > 0)
            label += " · 片段 #" + Math.round(v.fragmentSceneId)
        options.push({ value: id, text: label })
    })
    if (options.length === 1)
        options[0].text = sceneName
    return options
}

function activeScene(options, selected) {
    for (var i = 0; i < options.length; ++i) {
        if (options[i].value === selected)
            return selected
    }
    return options.length > 0 ? options[0].value : ""
}

function vehicleName(vehicle) {
    var egoId = text(vehicle.egoId)
    var vehicleId = text(vehicle.vehicleId)
    var name = builtInVehicleNames[egoId]
    if (name === undefined) {
        name = text(vehicle.vehicleName).trim()
        if (name === "" || name === vehicleId || name === "车辆 #" + vehicleId)
            name = "被测主车"
    }
    if (vehicleId !== "" && vehicleId !== "0")
        name += "（ID：" + vehicleId + "）"
    return name
}

function vehicleOptions(result, scene) {
    return sceneVehicles(result).filter(function(v) { return text(v.sceneInstanceId) === scene }).map(function(v) {
        return { value: vehicleResultId(v), text: vehicleName(v), vehicle: v }
    })
}

function selectedVehicle(options, selectedId) {
    for (var i = 0; i < options.length; ++i) {
        if (options[i].value === selectedId)
            return options[i].vehicle
    }
    return options.length > 0 ? options[0].vehicle : null
}

function routeName(vehicle) {
    if (!vehicle)
        return "--"
    var name = text(vehicle.routingName).trim()
    if (name !== "")
        return name
    var id = isNumber(vehicle.logicalRoutingId) && vehicle.logicalRoutingId > 0 ? vehicle.logicalRoutingId
                                                                               : vehicle.routingId
    return isNumber(id) && id > 0 ? "主车路径 #" + Math.round(id) : "--"
}

// "safety", "efficiency", "comfort" first, then the rest as given.
function orderedDimensions(vehicle) {
    var dimensions = list(vehicle ? vehicle.dimensionItems : [])
    var ordered = []
    ;["safety", "efficiency", "comfort"].forEach(function(id) {
        dimensions.forEach(function(d) { if (d && d.id === id) ordered.push(d) })
    })
    dimensions.forEach(function(d) {
        if (d && d.id !== "safety" && d.id !== "efficiency" && d.id !== "comfort")
            ordered.push(d)
    })
    return ordered
}

function severityRank(severity) {
    return severity === "critical" || severity === "error" ? 0 : severity === "warning" ? 1 : 2
}

function keyEvents(result, scene, vehicle) {
    var egoId = vehicle ? text(vehicle.egoId) : ""
    var vehicleId = vehicle ? text(vehicle.vehicleId) : ""
    var events = list(result ? result.eventItems : []).filter(function(e) {
        if (!e || e.type === "dataQuality")
            return false
        var eventScene = text(e.sceneInstanceId)
        if (eventScene !== "" && scene !== "" && eventScene !== scene)
            return false
        if (!vehicle)
            return true
        if (set(e.egoId))
            return egoId === "" || text(e.egoId) === egoId
        if (set(e.vehicleId))
            return text(e.vehicleId) === vehicleId || text(e.vehicleId) === egoId
        return true
    })
    return events.map(function(e, i) { return { event: e, index: i } }).sort(function(a, b) {
        var bySeverity = severityRank(a.event.severity) - severityRank(b.event.severity)
        if (bySeverity !== 0)
            return bySeverity
        var byTime = (Number(a.event.simulationTimeMs) || 0) - (Number(b.event.simulationTimeMs) || 0)
        return byTime !== 0 ? byTime : a.index - b.index
    }).map(function(entry) { return entry.event })
}

function eventTypeLabel(type) {
    var t = text(type)
    if (t === "")
        return "事件"
    return eventTypeLabels[t] !== undefined ? eventTypeLabels[t] : t
}

// Each fixed type (count 0 too), then the others in first order.
function eventTypeCounts(events) {
    var counts = {}
    var order = fixedEventTypes.slice()
    events.forEach(function(e) {
        var type = text(e.type) === "" ? "event" : text(e.type)
        if (order.indexOf(type) < 0)
            order.push(type)
        counts[type] = (counts[type] || 0) + 1
    })
    return order.map(function(type) {
        return { type: type, label: type === "event" ? "事件" : eventTypeLabel(type), count: counts[type] || 0 }
    })
}

function eventTypeSummary(events) {
    return eventTypeCounts(events).map(function(c) { return c.label + "：" + c.count + " 条" }).join("，")
}

function severityCounts(events) {
    var counts = { critical: 0, warning: 0, other: 0 }
    events.forEach(function(e) {
        var rank = severityRank(e.severity)
        if (rank === 0)
            counts.critical++
        else if (rank === 1)
            counts.warning++
        else
            counts.other++
    })
    return counts
}

function severityText(severity) {
    var rank = severityRank(severity)
    return rank === 0 ? "严重" : rank === 1 ? "警告" : "提示"
}

function interactions(result, scene) {
    return list(result ? result.interactionItems : []).filter(function(item) {
        var itemScene = text(item.sceneInstanceId)
        return !(itemScene !== "" && scene !== "" && itemScene !== scene)
    })
}

function interactionCounts(items) {
    var done = items.filter(function(item) { return item.status === "completed" }).length
    return [{ label: "已完成", count: done }, { label: "未完成", count: items.length - done }]
}

function interactionExplanation(item) {
    var message = interactionMessages[text(item.statusMessage)]
    if (message !== undefined)
        return message
    var byStatus = interactionStatusTexts[text(item.status)]
    return byStatus !== undefined ? byStatus : "本条记录来自仿真结束时的触发器运行状态。"
}

// The first available metric of that id among the vehicle's dimensions.
function availableMetric(vehicle, id) {
    var dimensions = list(vehicle ? vehicle.dimensionItems : [])
    for (var i = 0; i < dimensions.length; ++i) {
        var metrics = list(dimensions[i] ? dimensions[i].metricItems : [])
        for (var j = 0; j < metrics.length; ++j) {
            var m = metrics[j]
            if (m && m.id === id && m.available !== false)
                return m
        }
    }
    return undefined
}

function missionCompleted(vehicle) {
    var m = availableMetric(vehicle, "missionCompletion")
    return m === undefined ? undefined : Number(m.score) >= 99.999
}

// A red lamp passed fails the vehicle as a collision does.
function ranRedLight(vehicle) {
    var m = availableMetric(vehicle, "redLight")
    return m !== undefined && Number(m.value) > 0
}

// The judgement, its colour word, the conclusion and the collision flag.
function verdict(summary, vehicle, qualityWarnings, keyEventCount) {
    summary = summary || {}
    var collision = vehicle ? vehicle.collision === true : summary.collision === true
    var mission = missionCompleted(vehicle)
    var passed = vehicle ? vehicle.passed === true : summary.passed === true
    var judgement
    if (collision)
        judgement = "未通过 · 检测到碰撞"
    else if (mission === false)
        judgement = "未通过 · 未完成任务"
    else if (ranRedLight(vehicle))
        judgement = "未通过 · 闯红灯"
    else if (vehicle)
        judgement = passed ? "通过" : "未通过"
    else
        judgement = text(summary.judgement) !== "" ? text(summary.judgement) : (summary.passed === true ? "通过" : "未通过")
    var conclusion
    if (collision)
        conclusion = "检测到碰撞，请优先查看关键事件并回溯对应时刻。"
    else if (mission === false)
        conclusion = "车辆未到达终点，请先检查路径、发车条件和运行中断原因。"
    else if (qualityWarnings > 0)
        conclusion = "评价已生成，但采集数据存在重要信息，解读分数时需留意。"
    else if (keyEventCount > 0)
        conclusion = "本次运行记录了 " + keyEventCount + " 条风险事件，建议结合最低分维度定位问题。"
    else
        conclusion = passed ? "本次运行已通过，未记录关键风险事件。" : "本次运行未通过，请从最低分维度开始排查。"
    return { judgement: judgement, passed: passed, collision: collision, conclusion: conclusion }
}

// The whole run's verdict beside one vehicle's, when the run judged more
// than one: the vehicle shown may pass while the run fails. Empty else.
function runVerdictText(result, summary) {
    if (sceneVehicles(result).length < 2)
        return ""
    summary = summary || {}
    var judgement = text(summary.judgement) !== "" ? text(summary.judgement) : (summary.passed === true ? "通过" : "未通过")
    return "本次运行 " + sceneVehicles(result).length + " 辆被测车："
           + (isNumber(summary.score) ? summary.score.toFixed(1) : "--") + " / 100 " + judgement
}

function totalScoreText(vehicle) {
    return vehicle && isNumber(vehicle.score) ? vehicle.score.toFixed(1) : "--"
}

function gradeText(vehicle) {
    return vehicle && text(vehicle.grade) !== "" ? text(vehicle.grade) : "--"
}

// A grade's theme colour name: green, cyan, purple, orange, red or muted.
function gradeTone(grade) {
    switch (text(grade).toUpperCase()) {
    case "A": return "green"
    case "B": return "cyan"
    case "C": return "purple"
    case "D": return "orange"
    case "E": return "red"
    }
    return "muted"
}

function scoreTone(score) {
    if (!isNumber(score))
        return "muted"
    return score >= 90 ? "green" : score >= 80 ? "cyan" : score >= 70 ? "purple" : score >= 60 ? "orange" : "red"
}

function dimensionTone(dimension) {
    if (!dimension || dimension.available === false)
        return "muted"
    var tone = gradeTone(dimension.grade)
    return tone !== "muted" ? tone : scoreTone(dimension.score)
}

function scoreOneDecimal(value, unavailable) {
    return unavailable || !isNumber(value) ? "N/A" : value.toFixed(1)
}

function metricValueText(metric) {
    if (!metric)
        return "数据不足"
    if (metric.available === false && metric.valueAvailable !== true && metric.id !== "travelTime")
        return "数据不足"
    return valueWithUnit(metric.value, metric.unit)
}

function valueWithUnit(value, unit) {
    var body
    if (typeof value === "boolean")
        body = value ? "已达成" : "未达成"
    else if (value === undefined || value === null || value === "")
        return "--"
    else if (typeof value === "number") {
        if (!isFinite(value))
            body = String(value)
        else if (unit === "次" || Math.abs(value) >= 1000)
            body = value.toFixed(0)
        else if (Math.abs(value) >= 1)
            body = value.toFixed(2)
        else
            body = value.toFixed(3)
    } else
        body = String(value)
    return text(unit) !== "" ? body + " " + unit : body
}

function eventValueText(event) {
    var value = event.value
    var body
    if (value === undefined || value === null || value === "")
        return "--"
    if (typeof value === "boolean")
        body = value ? "是" : "否"
    else if (typeof value === "number")
        body = value.toFixed(2)
    else
        body = String(value)
    return text(event.unit) !== "" ? body + " " + event.unit : body
}

function eventThresholdText(event) {
    if (!isNumber(event.thresholdValue))
        return "--"
    return valueWithUnit(event.thresholdValue, text(event.thresholdUnit) !== "" ? event.thresholdUnit : event.unit)
}

function positionText(x, y) {
    return isNumber(x) && isNumber(y) ? "(" + x.toFixed(2) + ", " + y.toFixed(2) + ")" : "--"
}

function eventPosition(event, prefix) {
    return positionText(event[prefix + "PositionX"], event[prefix + "PositionY"])
}

function timeText(ms) {
    return ((Number(ms) || 0) / 1000).toFixed(2)
}

function idText(value) {
    var t = text(value)
    return t === "" || t === "0" ? "--" : t
}

function ttcText(value) {
    return isNumber(value) ? value.toFixed(2) : "--"
}

function actualTtcText(item) {
    return item.actualTtcAvailable === true && isNumber(item.actualTtcSeconds) ? item.actualTtcSeconds.toFixed(2)
                                                                              : "待计算"
}

function conflictPointText(item) {
    if (isNumber(item.interactionPointXMeters) && isNumber(item.interactionPointYMeters))
        return positionText(item.interactionPointXMeters, item.interactionPointYMeters)
    var sx = 0, sy = 0, n = 0
    list(item.interactionRegion).forEach(function(p) {
        if (p && isNumber(p.xMeters) && isNumber(p.yMeters)) {
            sx += p.xMeters
            sy += p.yMeters
            n++
        }
    })
    return n > 0 ? positionText(sx / n, sy / n) : "--"
}

function durationText(seconds) {
    if (!isNumber(seconds) || seconds < 0)
        return "--"
    if (seconds < 60)
        return seconds.toFixed(1) + " 秒"
    var minutes = Math.floor(seconds / 60)
    return minutes + " 分 " + (seconds - minutes * 60).toFixed(1) + " 秒"
}

function sceneDuration(result, scene, vehicle) {
    var scenes = list(result ? result.sceneItems : [])
    for (var i = 0; i < scenes.length; ++i) {
        if (scenes[i] && text(scenes[i].sceneInstanceId) === scene)
            return scenes[i].durationSeconds
    }
    return vehicle ? vehicle.durationSeconds : undefined
}

function qualityLevelText(level) {
    return level === "good" ? "良好" : level === "warning" ? "需留意" : level === "error" ? "异常" : "未标记"
}

function qualityTone(quality) {
    if (!quality)
        return "green"
    if (quality.level === "error")
        return "red"
    return quality.level === "warning" || list(quality.warnings).length > 0 ? "orange" : "green"
}

function completenessText(value) {
    return typeof value === "number" && !isNaN(value) ? (value * 100).toFixed(1) + "%" : "--"
}

function manualEndText(stopReason) {
    var t = text(stopReason)
    if (t === "")
        return "--"
    return t.toLowerCase().indexOf("manual") >= 0 ? "是" : "否"
}

function count(value) {
    var n = Math.round(Number(value))
    return isFinite(n) && n > 0 ? n : 0
}

function participantCounts(summary) {
    summary = summary || {}
    var ego = count(summary.egoVehicleCount)
    var motor = count(summary.backgroundMotorVehicleCount)
    var nonMotor = count(summary.backgroundNonMotorVehicleCount)
    var pedestrians = count(summary.pedestrianCount)
    return { total: ego + motor + nonMotor + pedestrians, ego: ego, motor: motor, nonMotor: nonMotor,
             pedestrians: pedestrians }
}

function dimensionIcon(id) {
    return id === "safety" ? "evaluation-safety.svg" : id === "efficiency" ? "evaluation-efficiency.svg"
         : id === "comfort" ? "evaluation-comfort.svg" : "evaluation-data.svg"
}
