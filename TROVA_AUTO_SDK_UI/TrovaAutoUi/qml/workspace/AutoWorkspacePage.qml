import QtQuick 2.15
import "../theme"

// The workspace page: shown once a project is open.
Item {
    id: page

    property string productName: "TROVA DUDA"
    property QtObject workspaceController
    property QtObject canvasController
    property bool initialGuideBlankProject: false
    property QtObject updateController
    property QtObject uiBridge
    property QtObject hostWindow
    readonly property AutoTheme theme: AutoTheme {}

    Rectangle {
        anchors.fill: parent
        color: page.theme.background
    }

    // The application closes through the shell: confirm the request at once.
    Connections {
        target: page.hostWindow
        function onCloseRequested() { page.hostWindow.confirmClose() }
    }
}
