import QtQuick 2.15
import "../theme"

// The strip on a side panel's inner edge that folds the panel to the strip
// and opens it again.
Rectangle {
    id: toggle

    property bool pointsLeft: true

    signal toggled()

    width: 14
    height: parent ? parent.height : 0
    radius: AutoTheme.smallRadius
    color: toggleArea.containsMouse ? AutoTheme.hoverBlue : "transparent"

    Text {
        anchors.centerIn: parent
        text: toggle.pointsLeft ? "‹" : "›"
        font.pixelSize: 16
        color: toggleArea.containsMouse ? AutoTheme.actionBlue : AutoTheme.mutedText
    }

    MouseArea {
        id: toggleArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: toggle.toggled()
    }
}
