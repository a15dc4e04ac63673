pragma Singleton
import QtQuick 2.15

// The state words and codes of the native side that pages compare with,
// named once. They are the texts and numbers the controllers and the shell
// window report.
QtObject {
    // TrovaAutoStartupController.startupState once a project is open.
    readonly property string workspaceReady: "WorkspaceReady"
    // TrovaAutoCanvasController.canvasState while no road-network view is in the canvas.
    readonly property string canvasDetached: "CanvasDetached"
    // TrovaAutoWorkspaceController.activePlatform: the workbench in front, or
    // the simulator's own window.
    readonly property string autoActive: "AutoActive"
    readonly property string corvexCompatActive: "CorvexCompatActive"
    // TrovaAutoWorkspaceController.projectState without a project.
    readonly property string noProject: "NoProject"
    // TrovaAutoWorkspaceController.sceneState and .sceneSaveState without a
    // scene; .sceneSaveState of a new scene and of a changed one.
    readonly property string noScene: "NoScene"
    readonly property string sceneNew: "SceneNew"
    readonly property string sceneDirty: "SceneDirty"
    // TrovaAutoWorkspaceController.simulationState: no run, and a preview or
    // live run running or paused.
    readonly property string simIdle: "SimIdle"
    readonly property string previewRunning: "PreviewRunning"
    readonly property string previewPaused: "PreviewPaused"
    readonly property string liveRunning: "LiveRunning"
    readonly property string livePaused: "LivePaused"
    // TrovaAutoShellWindow.visibility, a QWindow::Visibility.
    readonly property int windowHidden: 0
    readonly property int windowWindowed: 2
    readonly property int windowMinimized: 3
    readonly property int windowMaximized: 4
}
