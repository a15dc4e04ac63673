import QtQuick 2.15
import TrovaAuto.Controls 1.0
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

    TrovaAutoTintedIcon {
        anchors.fill: parent
        source: root.source
        color: root.color
    }
}
