.pragma library

// The ranges and lines of a vehicle chart: metric "speed", "acceleration"
// or "frontVehicleGap" over the summary's series.

function valueOf(sample, metric) {
    return Number(sample[metric])
}

function usable(sample, metric) {
    if (metric === "frontVehicleGap" && !sample.hasFrontVehicle)
        return false
    return isFinite(valueOf(sample, metric))
}

// { min, max } of the values together with 0.
function valueRange(series, metric) {
    var min = 0
    var max = metric === "speed" && series.length === 0 ? 1 : 0
    for (var i = 0; i < series.length; ++i) {
        if (!usable(series[i], metric))
            continue
        var v = valueOf(series[i], metric)
        min = Math.min(min, v)
        max = Math.max(max, v)
    }
    if (metric === "acceleration") {
        if (max - min < 0.01) {
            min -= 1
            max += 1
        }
    } else {
        min = 0
        max = Math.max(max, 1)
    }
    return { min: min, max: max }
}

// { start, end } in seconds.
function timeRange(series) {
    if (series.length === 0)
        return { start: 0, end: 1 }
    var start = Number(series[0].timeSeconds)
    var end = Number(series[series.length - 1].timeSeconds)
    if (end - start < 0.001)
        start = Math.max(0, end - 1)
    return { start: start, end: end }
}

// The lines to draw: each a list of samples with its segment number. A gap
// chart breaks where there is no front vehicle and where it changes.
function lines(series, metric) {
    var result = []
    var current = null
    for (var i = 0; i < series.length; ++i) {
        var sample = series[i]
        if (!usable(sample, metric)) {
            current = null
            continue
        }
        if (metric === "frontVehicleGap" && current !== null
                && current.frontVehicleId !== String(sample.frontVehicleId || ""))
            current = null
        if (current === null) {
            current = { segment: Number(sample.frontVehicleSegment || 0),
                        frontVehicleId: String(sample.frontVehicleId || ""), points: [] }
            result.push(current)
        }
        current.points.push(sample)
    }
    return result
}
