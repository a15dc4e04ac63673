.pragma library

// A route's flow: intervals of whole seconds, the first from second 1, each
// next one starting one second after the previous one ends.

var IntervalKeys = ["fromTime", "toTime", "vehicleCount", "vehicleCompositionId", "bForceDeparture"]

function present(value) {
    return value !== undefined && value !== null && value !== ""
}

function numberOr(value, fallback) {
    var number = Number(value)
    return present(value) && isFinite(number) ? number : fallback
}

// An interval as read from the draft, every key with its default.
function normalised(interval) {
    var source = interval || {}
    return {
        fromTime: numberOr(source.fromTime, 0),
        toTime: numberOr(source.toTime, 0),
        vehicleCount: numberOr(source.vehicleCount, 0),
        vehicleCompositionId: numberOr(source.vehicleCompositionId, 0),
        bForceDeparture: present(source.bForceDeparture) ? source.bForceDeparture === true
                                                           || source.bForceDeparture === "true" : true
    }
}

function normalisedList(intervals) {
    var list = []
    for (var i = 0; i < (intervals || []).length; ++i)
        list.push(normalised(intervals[i]))
    return list
}

function durationOf(interval) {
    return interval.toTime - interval.fromTime + 1
}

// Each keeps its duration; the first starts at 1.
function rechained(intervals) {
    var list = normalisedList(intervals)
    var start = 1
    for (var i = 0; i < list.length; ++i) {
        var duration = Math.max(1, durationOf(list[i]))
        list[i].fromTime = start
        list[i].toTime = start + duration - 1
        start = list[i].toTime + 1
    }
    return list
}

// A finished duration entry: a finite number of at least 1 changes the
// interval's end and chains the rest; anything else changes nothing.
function withDuration(intervals, index, text) {
    var value = Number(text)
    if (String(text).trim() === "" || !isFinite(value) || value < 1 || index < 0 || index >= intervals.length)
        return normalisedList(intervals)
    var list = normalisedList(intervals)
    list[index].toTime = list[index].fromTime + Math.round(value) - 1
    return rechained(list)
}

function without(intervals, index) {
    var list = normalisedList(intervals)
    list.splice(index, 1)
    return rechained(list)
}

// A new interval after the last, copying it; the first one lasts an hour
// with 800 vehicles of the first composition, forced.
function appended(intervals, firstCompositionCode) {
    var list = normalisedList(intervals)
    var last = list.length > 0 ? list[list.length - 1] : null
    var start = last ? last.toTime + 1 : 1
    var duration = last ? durationOf(last) : 3600
    list.push({
        fromTime: start,
        toTime: start + duration - 1,
        vehicleCount: last ? last.vehicleCount : 800,
        vehicleCompositionId: last ? last.vehicleCompositionId : firstCompositionCode,
        bForceDeparture: last ? last.bForceDeparture : true
    })
    return list
}

function equal(a, b) {
    var left = normalisedList(a)
    var right = normalisedList(b)
    if (left.length !== right.length)
        return false
    for (var i = 0; i < left.length; ++i) {
        for (var k = 0; k < IntervalKeys.length; ++k) {
            if (left[i][IntervalKeys[k]] !== right[i][IntervalKeys[k]])
                return false
        }
    }
    return true
}

// Compositions ordered by code.
function sortedCompositions(compositions) {
    var list = (compositions || []).slice()
    list.sort(function(a, b) { return Number(a.code) - Number(b.code) })
    return list
}

function sameName(a, b) {
    return String(a || "").trim().toLowerCase() === String(b || "").trim().toLowerCase()
}

// "新建车型组成", or the first "新建车型组成 N" (N from 2) that no composition
// bears.
function newCompositionName(compositions) {
    var base = "新建车型组成"
    var taken = function(name) {
        for (var i = 0; i < (compositions || []).length; ++i) {
            if (sameName(compositions[i].name, name))
                return true
        }
        return false
    }
    if (!taken(base))
        return base
    for (var n = 2; ; ++n) {
        if (!taken(base + " " + n))
            return base + " " + n
    }
}

// Why a composition cannot be saved; "" when it can.
function compositionProblem(composition, compositions) {
    var name = String(composition.name || "").trim()
    if (name === "")
        return "请输入车型组成名称"
    for (var i = 0; i < (compositions || []).length; ++i) {
        if (Number(compositions[i].code) !== Number(composition.code) && sameName(compositions[i].name, name))
            return "车型组成名称重复"
    }
    var details = composition.details || []
    if (details.length === 0)
        return "至少需要一种车型"
    var seen = {}
    for (var d = 0; d < details.length; ++d) {
        var code = Number(details[d].vehicleTypeCode)
        var proportion = Number(details[d].proportion)
        if (!(code > 0) || seen[code])
            return "车型不能为空或重复"
        seen[code] = true
        if (!isFinite(proportion) || !(proportion > 0))
            return "相对比例必须大于 0"
    }
    return ""
}
