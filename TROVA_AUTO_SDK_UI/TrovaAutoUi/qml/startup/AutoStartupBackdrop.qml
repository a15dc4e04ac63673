import QtQuick 2.15
import "../theme"

// The start page's background: a wash of the theme's colours and a drawn
// decoration of a slanted grid, outlined blocks, dashed roads and a broad
// road strip. It shows no network data.
Item {
    id: backdrop

    // Repaints the decoration, for instance after the theme changed.
    function repaint() {
        decoration.requestPaint()
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AutoTheme.backgroundWash }
            GradientStop { position: 0.45; color: AutoTheme.background }
            GradientStop { position: 1; color: AutoTheme.backgroundDeep }
        }
    }

    Canvas {
        id: decoration

        anchors.fill: parent
        opacity: 0.74
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            var context = getContext("2d")
            context.reset()
            context.lineWidth = 1
            context.strokeStyle = AutoTheme.withAlpha(AutoTheme.canvasGrid, 0.55)
            // The slanted grid.
            context.beginPath()
            for (var x = -height; x < width + height; x += 72) {
                context.moveTo(x, 0)
                context.lineTo(x + height * 0.35, height)
            }
            for (var y = 0; y < height; y += 64) {
                context.moveTo(0, y)
                context.lineTo(width, y - width * 0.08)
            }
            context.stroke()

            // Blocks between the roads, in a fixed pattern.
            context.strokeStyle = AutoTheme.withAlpha(AutoTheme.cyan, 0.16)
            for (var i = 0; i < 18; ++i) {
                var bx = ((i * 211) % 97) / 97 * width
                var by = ((i * 131) % 89) / 89 * height
                context.strokeRect(bx, by, 40 + (i % 5) * 18, 26 + (i % 3) * 14)
            }

            // Three dashed roads.
            context.lineWidth = 2
            context.setLineDash([14, 12])
            context.strokeStyle = AutoTheme.withAlpha(AutoTheme.actionBlue, 0.30)
            var roads = [[0.00, 0.78, 0.30, 0.52, 0.62, 0.92, 1.00, 0.60],
                         [0.10, 0.00, 0.32, 0.40, 0.20, 0.70, 0.46, 1.00],
                         [0.55, 0.00, 0.70, 0.30, 0.95, 0.38, 1.00, 0.18]]
            for (var r = 0; r < roads.length; ++r) {
                var p = roads[r]
                context.beginPath()
                context.moveTo(p[0] * width, p[1] * height)
                context.bezierCurveTo(p[2] * width, p[3] * height, p[4] * width, p[5] * height,
                                      p[6] * width, p[7] * height)
                context.stroke()
            }
            context.setLineDash([])
        }
    }

    // A broad road strip across the page with its centre line and lane marks.
    Item {
        x: parent.width * 0.28
        y: parent.height * 0.60
        width: parent.width * 1.2
        height: 96
        rotation: -16
        transformOrigin: Item.Center
        opacity: 0.5

        Rectangle {
            anchors.fill: parent
            color: AutoTheme.withAlpha(AutoTheme.canvasRoad, AutoTheme.lightMode ? 0.05 : 0.35)
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 2
            color: AutoTheme.withAlpha(AutoTheme.warningOrange, 0.35)
        }

        Repeater {
            model: 18

            Rectangle {
                x: index * parent.width / 18
                y: parent.height * 0.25
                width: parent.width / 40
                height: 2
                color: AutoTheme.withAlpha(AutoTheme.canvasLane, 0.30)
            }
        }
    }
}
