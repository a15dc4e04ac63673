.pragma library
.import "AutoEditCardItems.js" as Items

// The plan editor of a signal controller card: its rows, when they differ
// from the summary, when they may be written, and the commands that do.

var colourCodes = [
    { code: "G", label: "绿灯", fill: "#31d17c" },
    { code: "Y", label: "黄灯", fill: "#ffbd36" },
    { code: "R", label: "红灯", fill: "#ff4d67" }
]

// The host's colour words and the card's codes.
var hostWords = { G: "green", Y: "amber", R: "red", gray: "off" }

function colourCode(word) {
    var value = String(word)
    if (value === "G" || value === "green")
        return "G"
    if (value === "Y" || value === "amber" || value === "yellow")
        return "Y"
    if (value === "gray" || value === "off")
        return "gray"
    return "R"
}

function colourLabel(code) {
    return code === "G" ? "绿灯" : code === "Y" ? "黄灯" : code === "gray" ? "灰灯" : "红灯"
}

function colourFill(code) {
    return code === "G" ? "#31d17c" : code === "Y" ? "#ffbd36" : code === "gray" ? "#73869b" : "#ff4d67"
}

function colourList(intervals) {
    return Items.listOf(intervals).map(function(entry) {
        return { color: colourCode(Items.valueOf(entry, "color", "R")), interval: Number(Items.valueOf(entry, "interval", 1)) }
    })
}

function lampIds(list) {
    var ids = []
    Items.listOf(list).forEach(function(value) {
        var id = Number(value)
        if (id > 0 && ids.indexOf(id) < 0)
            ids.push(id)
    })
    return ids
}

function phaseRow(phase) {
    return { phaseId: Number(phase.id), name: String(Items.valueOf(phase, "name", "未命名相位")),
             colors: colourList(phase.colorIntervals), lamps: lampIds(phase.signalLampIdList) }
}

function planCycle(plan) {
    return Number(Items.valueOf(plan, "cycleTime", 60))
}

function total(colors) {
    var sum = 0
    Items.listOf(colors).forEach(function(entry) { sum += Number(entry.interval) })
    return sum
}

function sameColours(a, b) {
    if (a.length !== b.length)
        return false
    for (var i = 0; i < a.length; ++i) {
        if (a[i].color !== b[i].color || Number(a[i].interval) !== Number(b[i].interval))
            return false
    }
    return true
}

function rowDiffers(row, phase) {
    if (!phase)
        return true
    var stored = phaseRow(phase)
    var mine = lampIds(row.lamps).slice().sort()
    var theirs = stored.lamps.slice().sort()
    return row.name.trim() !== stored.name || !sameColours(row.colors, stored.colors)
            || mine.join(",") !== theirs.join(",")
}

function cycleChanged(plan, cycleText) {
    return !!plan && Number(cycleText) !== planCycle(plan)
}

function dirty(plan, cycleText, rows, phaseList) {
    if (!plan)
        return false
    return cycleChanged(plan, cycleText) || rows.some(function(row, i) { return rowDiffers(row, phaseList[i]) })
}

function valid(plan, cycleText, rows) {
    var cycle = Number(cycleText)
    if (!plan || !(cycle > 0))
        return false
    return rows.every(function(row) {
        return row.name.trim() !== "" && row.colors.length > 0
                && row.colors.every(function(entry) { return Number(entry.interval) > 0 })
                && total(row.colors) === cycle
    })
}

// The plan when its cycle changed, then each changed phase.
function commands(plan, cycleText, rows, phaseList) {
    var list = []
    if (cycleChanged(plan, cycleText))
        list.push({ key: "signal.savePlan", payload: {
            planId: Number(plan.id), name: String(Items.valueOf(plan, "name", "默认方案")),
            cycleTime: Number(cycleText), phaseDifference: Number(Items.valueOf(plan, "phaseDifference", 0)),
            fromTime: Number(Items.valueOf(plan, "fromTime", 0)), toTime: Number(Items.valueOf(plan, "toTime", 86400)) } })
    rows.forEach(function(row, i) {
        if (rowDiffers(row, phaseList[i]))
            list.push({ key: "signal.savePhase", payload: {
                phaseId: row.phaseId, name: row.name.trim(),
                colorIntervals: row.colors.map(function(entry) {
                    return { color: hostWords[entry.color] || "red", interval: Number(entry.interval) }
                }),
                signalLampIds: lampIds(row.lamps) } })
    })
    return list
}

// The lamps a phase may take: all but those of the card's other phases.
function offeredLamps(allLamps, rows, rowIndex) {
    var taken = []
    rows.forEach(function(row, i) {
        if (i !== rowIndex)
            taken = taken.concat(lampIds(row.lamps))
    })
    return allLamps.filter(function(id) { return taken.indexOf(id) < 0 })
}

function colourToolTip(colors) {
    if (colors.length === 0)
        return "尚未设置灯色"
    return colors.map(function(entry) { return colourLabel(entry.color) + " " + entry.interval + "s" }).join(" · ")
}
