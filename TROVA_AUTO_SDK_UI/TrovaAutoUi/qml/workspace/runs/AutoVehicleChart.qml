import QtQuick 2.15
import "../../theme"
import "AutoVehicleChart.js" as Chart

// One chart of the selected vehicle: its title with the unit, the value
// text at the right, and the samples drawn over a four-by-four grid.
Column {
    id: chart

    property string title
    property string metric
    property string unit
    property color lineColor
    property string valueText
    property string axisTitle
    property var series: []

    readonly property var segmentColors: [AutoTheme.successGreen, AutoTheme.warningOrange, AutoTheme.cyan,
                                          AutoTheme.lightMode ? "#8b45b5" : "#c68cff"]
    readonly property alias canvas: plot

    spacing: 4

    onSeriesChanged: plot.requestPaint()

    Item {
        width: chart.width
        height: 16

        Text {
            text: chart.title + "（" + chart.unit + "）"
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            font.bold: true
            color: AutoTheme.primaryText
        }
        Text {
            objectName: "chartValue"
            anchors.right: parent.right
            text: chart.valueText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: chart.lineColor
        }
    }

    Canvas {
        id: plot

        objectName: "chartCanvas_" + chart.metric
        property int drawnPoints: 0

        width: chart.width
        height: 140
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var left = 48, top = 4, right = width - 6, bottom = height - 27
            if (right <= left || bottom <= top)
                return
            var series = chart.series || []
            var values = Chart.valueRange(series, chart.metric)
            var times = Chart.timeRange(series)
            var xOf = function(t) { return left + (t - times.start) / (times.end - times.start) * (right - left) }
            var yOf = function(v) { return bottom - (v - values.min) / (values.max - values.min) * (bottom - top) }

            ctx.font = "9px sans-serif"
            ctx.lineWidth = 1
            for (var i = 0; i <= 4; ++i) {
                var gy = top + (bottom - top) * i / 4
                var gx = left + (right - left) * i / 4
                ctx.strokeStyle = AutoTheme.divider
                ctx.globalAlpha = 0.5
                ctx.beginPath(); ctx.moveTo(left, gy); ctx.lineTo(right, gy); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(gx, top); ctx.lineTo(gx, bottom); ctx.stroke()
                ctx.globalAlpha = 1
                ctx.fillStyle = AutoTheme.mutedText
                var v = values.max - (values.max - values.min) * i / 4
                ctx.textAlign = "right"
                ctx.fillText(v.toFixed(chart.metric === "speed" ? 1 : 2), left - 4, gy + 3)
                var t = times.start + (times.end - times.start) * i / 4
                // The last time label ends at the plot's edge so that the canvas does not cut it.
                ctx.textAlign = i === 4 ? "right" : "center"
                ctx.fillText(t.toFixed(times.end - times.start < 10 ? 1 : 0), i === 4 ? width - 1 : gx, bottom + 11)
                ctx.beginPath(); ctx.moveTo(left - 3, gy); ctx.lineTo(left, gy); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(gx, bottom); ctx.lineTo(gx, bottom + 3); ctx.stroke()
            }
            ctx.textAlign = "center"
            ctx.fillText("仿真时间（s）", (left + right) / 2, height - 3)
            ctx.save()
            ctx.translate(9, (top + bottom) / 2)
            ctx.rotate(-Math.PI / 2)
            ctx.fillText(chart.axisTitle, 0, 0)
            ctx.restore()

            var lines = Chart.lines(series, chart.metric)
            var drawn = 0
            ctx.lineWidth = 2
            for (var l = 0; l < lines.length; ++l) {
                var points = lines[l].points
                var colour = chart.metric === "frontVehicleGap"
                        ? chart.segmentColors[lines[l].segment % 4] : chart.lineColor
                ctx.strokeStyle = colour
                ctx.fillStyle = colour
                ctx.beginPath()
                for (var p = 0; p < points.length; ++p) {
                    var px = xOf(Number(points[p].timeSeconds))
                    var py = yOf(Number(points[p][chart.metric]))
                    if (p === 0)
                        ctx.moveTo(px, py)
                    else
                        ctx.lineTo(px, py)
                }
                ctx.stroke()
                if (chart.metric === "frontVehicleGap") {
                    ctx.beginPath()
                    ctx.arc(xOf(Number(points[0].timeSeconds)), yOf(Number(points[0][chart.metric])), 2, 0, 2 * Math.PI)
                    ctx.fill()
                }
                drawn += points.length
            }
            drawnPoints = drawn
        }
    }
}
