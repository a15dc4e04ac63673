import QtQuick 2.15
import "../theme"

// The round-cornered chevron that folds a section.
Rectangle {
    id: root

    property color accentColor: AutoTheme.actionBlue
    property bool expanded: true
    property bool framed: true
    property bool interactive: true
    property bool hovered: false
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    signal clicked()

    implicitWidth: 32
    implicitHeight: 32
    radius: 7
    color: framed ? AutoTheme.withAlpha(accentColor, hovered ? 0.18 : expanded ? 0.12 : 0.06) : "transparent"
    border.width: framed ? 1 : 0
    border.color: AutoTheme.withAlpha(accentColor, expanded ? 0.62 : 0.32)

    Canvas {
        id: chevron

        anchors.centerIn: parent
        width: 12
        height: 8
        rotation: root.expanded ? 0 : -90

        Behavior on rotation {
            NumberAnimation { duration: 120 }
        }

        onPaint: {
            var context = getContext("2d")
            context.reset()
            context.lineWidth = 1.8
            context.lineCap = "round"
            context.lineJoin = "round"
            context.strokeStyle = root.accentColor
            context.beginPath()
            context.moveTo(1, 2)
            context.lineTo(6, 7)
            context.lineTo(11, 2)
            context.stroke()
        }

        Connections {
            target: root
            function onAccentColorChanged() { chevron.requestPaint() }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onContainsMouseChanged: root.hovered = containsMouse
        onClicked: root.clicked()
    }
}
