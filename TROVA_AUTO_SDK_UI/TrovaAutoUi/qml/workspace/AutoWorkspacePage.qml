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
    // What the help dialogs read of the page.
    readonly property string appFont: AutoTheme.fontFamily
    readonly property string iconRoot: "qrc:/TrovaAutoUi/qml/assets/icons/"
    readonly property bool controllerReady: workspaceController !== null

    // The help commands: "settings" and "about".
    function runHelpCommand(command) {
        if (command === "settings")
            softwareSettingsDialog.open()
        else if (command === "about")
            aboutDialog.open()
    }

    Rectangle {
        anchors.fill: parent
        color: AutoTheme.background
    }

    AutoWindowTitleBar {
        id: titleBar

        width: parent.width
        productName: page.productName
        hostWindow: page.hostWindow
        updateController: page.updateController
        onUpdateIndicatorActivated: page.runHelpCommand("settings")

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

        // The help group's entries.
        Repeater {
            model: [{ text: "软件配置", command: "settings" }, { text: "关于 DUDA", command: "about" }]

            AutoActionButton {
                objectName: "helpCommand_" + modelData.command
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.text
                onClicked: page.runHelpCommand(modelData.command)
            }
        }
    }

    AutoCanvasView {
        id: canvasView

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 8
        visible: page.visible
        canvasController: page.canvasController
        workspaceController: page.workspaceController
        hostWindow: page.hostWindow
        iconRoot: page.iconRoot
        nativeCanvasBlocked: softwareSettingsDialog.visible || aboutDialog.visible
        operationGuideVisible: true
        hasSceneContext: page.controllerReady && page.workspaceController.selectedSceneId !== ""
    }

    AutoSettingsDialog {
        id: softwareSettingsDialog

        objectName: "softwareSettingsDialog"
        host: page
        workspaceController: page.workspaceController
        canvasView: canvasView
        trovaAutoUiBridge: page.uiBridge
    }

    AutoAboutDialog {
        id: aboutDialog

        objectName: "aboutDialog"
        host: page
        canvasView: canvasView
        trovaAutoUiBridge: page.uiBridge
        resizable: false
    }

    // The application closes through the shell: confirm the request at once.
    Connections {
        target: page.hostWindow
        function onCloseRequested() { page.hostWindow.confirmClose() }
    }
}
