import QtQuick 2.15
import "../theme"

// The frame round a control that has the keys, however it got them, so
// that no Tab stop goes unseen and Space never acts on a hidden control.
// Laid into the control's background, or into the control itself.
Rectangle {
    property Item owner

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: AutoTheme.smallRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AutoTheme.actionBlue
    visible: !!owner && owner.activeFocus
}
