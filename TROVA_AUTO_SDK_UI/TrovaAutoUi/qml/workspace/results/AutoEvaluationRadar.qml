import QtQuick 2.15
import "../../theme"

// The radar chart of the overview: one axis per dimension (at least three,
// the first pointing up), five rings, each dimension's score / 100 on its
// axis (0 when unavailable), the polygon in the verdict's grade colour.
Item {
    id: radar

    property var dimensions: []
    property color polygonColor: AutoTheme.cyan

    // The dimensions' points as fractions of the radius, for tests.
    readonly property var fractions: dimensions.map(function(d) {
        if (!d || d.available === false || typeof d.score !== "number" || !isFinite(d.score))
            return 0
        return Math.max(0, Math.min(1, d.score / 100))
    })
    readonly property int axisCount: Math.max(3, dimensions.length)

    function requestRepaint() { canvas.requestPaint() }
    function axisPoint(i, fraction) {
        var angle = -Math.PI / 2 + 2 * Math.PI * i / axisCount
        var r = Math.min(width, height) / 2 - 44
        return Qt.point(width / 2 + Math.cos(angle) * r * fraction, height / 2 + Math.sin(angle) * r * fraction)
    }
    function label(d) {
        var name = d.name ? String(d.name) : String(d.id || "")
        var unavailable = d.available === false || typeof d.score !== "number" || !isFinite(d.score)
        return name + " " + (unavailable ? "N/A" : d.score.toFixed(1))
    }

    onDimensionsChanged: canvas.requestPaint()
    onPolygonColorChanged: canvas.requestPaint()

    Canvas {
        id: canvas

        anchors.fill: parent
        visible: radar.dimensions.length > 0
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = AutoTheme.panelBorderSoft
            ctx.lineWidth = 1
            for (var ring = 1; ring <= 5; ++ring) {
                ctx.beginPath()
                for (var i = 0; i <= radar.axisCount; ++i) {
                    var p = radar.axisPoint(i % radar.axisCount, ring / 5)
                    if (i === 0)
                        ctx.moveTo(p.x, p.y)
                    else
                        ctx.lineTo(p.x, p.y)
                }
                ctx.stroke()
            }
            for (var a = 0; a < radar.axisCount; ++a) {
                var end = radar.axisPoint(a, 1)
                ctx.beginPath()
                ctx.moveTo(width / 2, height / 2)
                ctx.lineTo(end.x, end.y)
                ctx.stroke()
            }
            ctx.beginPath()
            for (var d = 0; d <= radar.axisCount; ++d) {
                var index = d % radar.axisCount
                var q = radar.axisPoint(index, index < radar.fractions.length ? radar.fractions[index] : 0)
                if (d === 0)
                    ctx.moveTo(q.x, q.y)
                else
                    ctx.lineTo(q.x, q.y)
            }
            ctx.globalAlpha = 0.25
            ctx.fillStyle = radar.polygonColor
            ctx.fill()
            ctx.globalAlpha = 1
            ctx.strokeStyle = radar.polygonColor
            ctx.lineWidth = 2
            ctx.stroke()
        }
    }

    Repeater {
        model: radar.dimensions

        Text {
            readonly property point anchorPoint: radar.axisPoint(index, 1.18)

            x: anchorPoint.x - width / 2
            y: anchorPoint.y - height / 2
            text: radar.label(modelData)
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 11
            color: AutoTheme.secondaryText
        }
    }

    Text {
        anchors.centerIn: parent
        visible: radar.dimensions.length === 0
        text: "暂无维度评分"
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.mutedText
    }
}
