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
    // TrovaAutoShellWindow.visibility, a QWindow::Visibility.
    readonly property int windowWindowed: 2
    readonly property int windowMaximized: 4
}
