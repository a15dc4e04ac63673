import QtQuick 2.15
import QtGraphicalEffects 1.15
import "../theme"

// An SVG icon drawn in one colour: pages keep no coloured icon files, every
// icon is tinted here.
Item {
    id: root

    property url source
    property color color: AutoTheme.secondaryText
    // The workbench's one theme, also for content laid into the control.
    readonly property QtObject theme: AutoTheme

    implicitWidth: 24
    implicitHeight: 24

    // The icons are square and drawn at the item's size, so stretching
    // changes nothing and lets the overlay read the image's own texture:
    // another fill mode makes it draw the icon into a layer first, a render
    // pass and a framebuffer for every icon.
    Image {
        id: image
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(Math.max(1, root.width), Math.max(1, root.height))
        fillMode: Image.Stretch
        smooth: true
        visible: false
    }

    ColorOverlay {
        anchors.fill: image
        source: image
        color: root.color
    }
}
