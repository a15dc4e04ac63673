import QtQuick 2.15
import "../theme"
import "../components"
import "../canvas"

// The workspace page: shown once a project is open. A title bar with the
// project and the network summary, and the canvas with the host's
// road-network view.
Item {
    id: page

    property string productName: "TROVA DUDA"
    property QtObject workspaceController
    property QtObject canvasController
    property bool initialGuideBlankProject: false
    property QtObject updateController
    property QtObject uiBridge
    property QtObject hostWindow

    Rectangle {
        anchors.fill: parent
        color: AutoTheme.background
    }

    AutoWindowTitleBar {
        id: titleBar

        width: parent.width
        productName: page.productName
        hostWindow: page.hostWindow

        Text {
            objectName: "workspaceProjectName"
            anchors.verticalCenter: parent.verticalCenter
            text: page.workspaceController ? page.workspaceController.currentProjectName : ""
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 14
            color: AutoTheme.primaryText
        }

        Text {
            objectName: "workspaceSnapshotSummary"
            anchors.verticalCenter: parent.verticalCenter
            text: page.canvasController ? page.canvasController.snapshotSummary : ""
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: AutoTheme.secondaryText
        }
    }

    AutoCanvasView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 8
        visible: page.visible
        canvasController: page.canvasController
        workspaceController: page.workspaceController
        hostWindow: page.hostWindow
    }

    // The application closes through the shell: confirm the request at once.
    Connections {
        target: page.hostWindow
        function onCloseRequested() { page.hostWindow.confirmClose() }
    }
}
