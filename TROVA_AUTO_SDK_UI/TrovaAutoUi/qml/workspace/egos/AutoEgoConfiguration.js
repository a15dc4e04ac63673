.pragma library

// The rules of the vehicle-under-test dialog and of the link's status
// displays, kept apart from the items so that they can be tested alone.

var defaults = {
    lengthMeters: 4.8, widthMeters: 2.0, heightMeters: 1.6, maxSpeedKmh: 120, maxAcceleration: 3.0,
    maxDeceleration: 6.0, remoteHost: "127.0.0.1", remotePort: "", controlTimeoutMs: 1000,
    reconnectIntervalMs: 2000
}

function folded(name) {
    return String(name === undefined || name === null ? "" : name).trim().toLowerCase()
}

// The item's value, or the default when the key is missing, null or empty;
// a port that is no port (0 included) shows as an empty field.
function fieldValue(item, key) {
    var value = item ? item[key] : undefined
    if (value === undefined || value === null || value === "")
        return defaults[key]
    if (key === "maxDeceleration")
        return Math.abs(Number(value))
    if (key === "remotePort" && !(Number(value) >= 1 && Number(value) <= 65535))
        return ""
    return value
}

function nameTaken(items, name, exceptId) {
    var wanted = folded(name)
    for (var i = 0; i < items.length; ++i) {
        if (Number(items[i].id) !== Number(exceptId) && folded(items[i].name) === wanted)
            return true
    }
    return false
}

// "被测车辆（n）" with the smallest n from 1 no listed vehicle has.
function nextFreeName(items) {
    for (var n = 1; ; ++n) {
        var name = "被测车辆（" + n + "）"
        if (!nameTaken(items, name, 0))
            return name
    }
}

// After the highest port in use from 6202 on, else the lowest free one.
function nextFreePort(items) {
    var used = {}
    var highest = 6201
    for (var i = 0; i < items.length; ++i) {
        var port = Math.floor(Number(items[i].remotePort))
        if (port >= 6202 && port <= 65535) {
            used[port] = true
            highest = Math.max(highest, port)
        }
    }
    if (highest < 65535)
        return highest + 1
    for (var p = 6202; p <= 65535; ++p) {
        if (!used[p])
            return p
    }
    return 6202
}

function copyName(sourceName, items) {
    var base = String(sourceName || "").trim() || "被测车辆"
    var name = base + " 副本"
    for (var n = 2; nameTaken(items, name, 0); ++n)
        name = base + " 副本 " + n
    return name
}

function online(item) {
    return item.communicationConnected === true && item.algorithmOnline === true
}

function userItems(items) {
    return (items || []).filter(function(item) { return Number(item.id) > 0 })
}

// "muted", "success", "warning" or "danger" for a list of user vehicles.
function summaryTone(items) {
    if (items.length === 0)
        return "muted"
    var count = items.filter(online).length
    if (count === items.length)
        return "success"
    if (count > 0)
        return "warning"
    var trying = items.some(function(item) {
        return /connecting|handshaking|reconnecting/i.test(String(item.communicationState || ""))
    })
    return trying ? "warning" : "danger"
}

function buttonText(items) {
    if (items.length === 0)
        return "主车：未配置"
    return "主车：" + items.filter(online).length + "/" + items.length + " 在线"
}

function latencyText(item) {
    var rtt = Number(item.communicationHeartbeatRttMs)
    return isFinite(rtt) && rtt >= 0 && item.communicationHeartbeatRttMs !== undefined
            && item.communicationHeartbeatRttMs !== null ? Math.round(rtt) + " ms" : "--"
}

function heartbeatAgeText(item, nowMs) {
    var at = Number(item.communicationLastHeartbeatUtcMs)
    if (!isFinite(at) || at <= 0)
        return "无"
    var age = nowMs - at
    return age < 1500 ? "刚刚" : (age / 1000).toFixed(1) + " s前"
}

function endpointText(item) {
    var host = String(item.remoteHost || "").trim()
    return host === "" ? "未配置" : host
}

function displayName(item) {
    return item.name ? String(item.name) : "被测主车 " + item.id
}

function sourceText(item) {
    if (Number(item.id) >= 0)
        return "由外部算法驱动，通过通信接口接收控制指令。"
    if (item.manualDriveSlot === "A")
        return "使用 W / S / A / D 键进行手动驾驶控制。"
    if (item.manualDriveSlot === "B")
        return "使用方向键进行手动驾驶控制。"
    return "由 CORVEX 内置仿真模型驱动。"
}
