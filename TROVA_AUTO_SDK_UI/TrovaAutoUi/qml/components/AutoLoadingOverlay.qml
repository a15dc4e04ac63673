import QtQuick 2.15
import "../theme"

// A full-page overlay with a spinning card while something loads. Its
// shadows are plain rectangles, so showing it never makes an off-screen
// texture.
Item {
    id: root

    property bool active: false
    property string message: "正在打开路网"
    property real uiScale: 1.0
    property bool animateTransitions: true
    // How long after it shows the overlay begins to hold the pointer: the
    // second click of a double click whose first click started the load
    // still reaches the page.
    property int pointerGraceMs: 0
    readonly property bool holdsPointer: active && !pointerGrace.running
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme
    readonly property real scaleFactor: Math.max(0.72, uiScale)

    // A double click the overlay held, at that point of it: the second
    // click of one whose first click started the load comes here once the
    // grace is over, however long the machine took to read it.
    signal pointerDoubleClicked(real x, real y)

    function px(value) {
        return Math.round(value * scaleFactor)
    }

    visible: active || opacity > 0
    opacity: active ? 1 : 0
    onActiveChanged: {
        if (active && pointerGraceMs > 0)
            pointerGrace.restart()
        else
            pointerGrace.stop()
    }

    Timer {
        id: pointerGrace

        interval: root.pointerGraceMs
    }

    Behavior on opacity {
        enabled: root.animateTransitions
        NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.holdsPointer
        hoverEnabled: root.holdsPointer
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
        onDoubleClicked: if (mouse.button === Qt.LeftButton) root.pointerDoubleClicked(mouse.x, mouse.y)
    }

    Rectangle {
        anchors.fill: parent
        color: AutoTheme.lightMode ? "#66172b3f" : "#94020812"
    }

    Repeater {
        model: [
            { spread: 9, offset: 7, light: 0.03, dark: 0.08 },
            { spread: 5, offset: 6, light: 0.05, dark: 0.14 },
            { spread: 2, offset: 5, light: 0.07, dark: 0.24 }
        ]

        Rectangle {
            x: card.x - modelData.spread
            y: card.y - modelData.spread + modelData.offset
            width: card.width + 2 * modelData.spread
            height: card.height + 2 * modelData.spread
            radius: card.radius + modelData.spread
            scale: card.scale
            color: AutoTheme.lightMode ? "#031526" : "#000000"
            opacity: AutoTheme.lightMode ? modelData.light : modelData.dark
        }
    }

    Rectangle {
        id: card

        anchors.centerIn: parent
        width: root.px(236)
        height: root.px(76)
        radius: root.px(14)
        scale: root.active ? 1 : 0.96
        color: AutoTheme.lightMode ? "#fbffffff" : "#fa0b2033"
        border.width: 1
        border.color: AutoTheme.withAlpha(AutoTheme.actionBlue, AutoTheme.lightMode ? 0.28 : 0.42)

        Behavior on scale {
            enabled: root.animateTransitions
            NumberAnimation { duration: 170 }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.top
            width: root.px(64)
            height: root.px(2)
            color: AutoTheme.actionBlue
        }

        Row {
            anchors.centerIn: parent
            spacing: root.px(15)

            Rectangle {
                width: root.px(40)
                height: width
                radius: width / 2
                color: AutoTheme.semanticBlueSoft
                border.width: 1
                border.color: AutoTheme.withAlpha(AutoTheme.actionBlue, AutoTheme.lightMode ? 0.20 : 0.32)

                Canvas {
                    id: spinner

                    anchors.centerIn: parent
                    width: root.px(24)
                    height: width

                    onPaint: {
                        var context = getContext("2d")
                        var lineWidth = root.px(2)
                        var radius = (width - lineWidth) / 2
                        context.reset()
                        context.lineWidth = lineWidth
                        context.lineCap = "round"
                        context.strokeStyle = AutoTheme.withAlpha(AutoTheme.actionBlue, 0.20)
                        context.beginPath()
                        context.arc(width / 2, height / 2, radius, 0, 2 * Math.PI)
                        context.stroke()
                        context.strokeStyle = AutoTheme.actionBlue
                        context.beginPath()
                        context.arc(width / 2, height / 2, radius, -Math.PI / 2, Math.PI / 3)
                        context.stroke()
                    }

                    // A tenth of a turn ten times a second, not a smooth
                    // turn: without a graphics card each frame is drawn by
                    // the processor, on the window's thread, while the
                    // network it waits for loads.
                    Timer {
                        interval: 100
                        repeat: true
                        running: root.active
                        onTriggered: spinner.rotation = (spinner.rotation + 36) % 360
                    }

                    Connections {
                        target: AutoTheme
                        function onLightModeChanged() { spinner.requestPaint() }
                    }
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.message
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: root.px(15)
                font.weight: Font.DemiBold
                font.letterSpacing: root.px(0.2)
                color: AutoTheme.primaryText
            }
        }
    }
}
