.pragma library

// The start dialog's rules: which vehicles under test a row may choose,
// what a chosen one's state reads, and whether the rows can start a run,
// with the status line that says why not.

function idOf(config) {
    return Number(config && config.id !== undefined ? config.id : 0)
}

function configById(configs, id) {
    var index = indexOfConfig(configs, id)
    return index < 0 ? null : configs[index]
}

// The place of the configuration `id` in `configs`; -1 when absent.
function indexOfConfig(configs, id) {
    for (var i = 0; i < configs.length; ++i) {
        if (idOf(configs[i]) === Number(id))
            return i
    }
    return -1
}

// A preview run takes the built-in vehicles only.
function available(config, mode) {
    var id = idOf(config)
    return id !== 0 && (mode !== "preview" || id < 0)
}

function builtin(config) {
    return config.builtin === true || idOf(config) < 0
}

function occupied(config) {
    return String(config.communicationState || "").toLowerCase() === "occupied"
}

function connected(config) {
    return !!config.communicationConnected && !!config.algorithmOnline
}

// The configurations a row's box offers: the available ones, less those
// another row chose that may not drive twice (a continuous scene's one
// choice serves every row).
function offered(configs, rows, rowIndex, mode, continuous) {
    var result = []
    for (var i = 0; i < configs.length; ++i) {
        var config = configs[i]
        if (!available(config, mode))
            continue
        var takenElsewhere = false
        if (!continuous && config.selectableMultiple !== true) {
            for (var r = 0; r < rows.length; ++r) {
                if (r !== rowIndex && Number(rows[r].externalEgoId) === idOf(config))
                    takenElsewhere = true
            }
        }
        if (!takenElsewhere)
            result.push(config)
    }
    return result
}

// A chosen configuration's state: its text and "ok", "occupied" or "bad".
function stateOf(config, mode) {
    if (!config)
        return { text: "未选择", kind: "bad" }
    if (builtin(config))
        return { text: "可用", kind: "ok" }
    if (mode === "live" && occupied(config))
        return { text: "已在运行", kind: "occupied" }
    if (mode === "live" && !connected(config))
        return { text: "未连接", kind: "bad" }
    if (config.availabilityText)
        return { text: String(config.availabilityText), kind: connected(config) ? "ok" : "bad" }
    return connected(config) ? { text: "可用", kind: "ok" } : { text: "离线", kind: "bad" }
}

function routeLabel(row) {
    var name = String(row.routingName || "")
    return name.indexOf("主车路径") >= 0 ? name : name + "主车路径"
}

// Whether the rows can start, and the status line: the first rule that
// fails names itself. `rowProblem(row)` is the controller's check of a row,
// the same the start makes.
function check(rows, configs, mode, continuous, rowProblem) {
    if (rows.length === 0)
        return { ready: false, text: "当前启动范围没有可关联的主车路径。" }
    var anyAvailable = false
    for (var i = 0; i < configs.length; ++i)
        anyAvailable = anyAvailable || available(configs[i], mode)
    if (!anyAvailable)
        return { ready: false, text: "暂无被测车辆配置，请先在“被测车辆配置”中新增。" }
    for (var p = 0; p < rows.length; ++p) {
        var problem = rowProblem ? rowProblem(rows[p]) : ""
        if (problem)
            return { ready: false, text: problem }
    }
    if (!continuous) {
        var seen = {}
        for (var d = 0; d < rows.length; ++d) {
            var chosen = configById(configs, rows[d].externalEgoId)
            if (!chosen || chosen.selectableMultiple === true)
                continue
            if (seen[idOf(chosen)])
                return { ready: false, text: "用户被测车辆和手动驾驶内置车辆不能重复选择；两种仿真控制内置车辆可重复选择。" }
            seen[idOf(chosen)] = true
        }
    }
    for (var u = 0; u < rows.length; ++u) {
        if (!configById(configs, rows[u].externalEgoId) || Number(rows[u].externalEgoId) === 0)
            return { ready: false, text: routeLabel(rows[u]) + "未选择主车。" }
    }
    var anyUser = false
    var firstUnconnected = null
    var firstUnusable = -1
    for (var c = 0; c < rows.length; ++c) {
        var config = configById(configs, rows[c].externalEgoId)
        if (mode === "live" && occupied(config))
            return { ready: false, text: "选择的主车已在其他 DUDA 中运行，结束后可再次启动。" }
        if (idOf(config) > 0) {
            anyUser = true
            if (!connected(config) && firstUnconnected === null)
                firstUnconnected = rows[c]
        }
        if (!available(config, mode) && firstUnusable < 0)
            firstUnusable = c
    }
    if (mode === "live" && firstUnconnected !== null)
        return { ready: false, text: String(firstUnconnected.routingName || "")
                                     + "选择的主车未连接，请先在“被测车辆配置”中完成连接。" }
    if (firstUnusable >= 0)
        return { ready: false, text: (firstUnconnected ? String(firstUnconnected.routingName || "") : "")
                                     + "选择的被测车辆当前不可用。" }
    if (mode === "live" && !anyUser)
        return { ready: false, text: "实车仿真不能全部选择内置被测车辆。" }
    return { ready: true, text: continuous ? "车辆已就绪，将依次执行各片段式场景中选定的主车路径。"
                                           : "关联已就绪：所有主车路径都已经选择主车。" }
}
