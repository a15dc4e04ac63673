import QtQuick 2.15
import "../../components"

// Starting and stopping a run from the page. The start tool: an unsaved
// scene stops it; else the mode is taken up and the start dialog asks for
// the vehicles under test. A run confirmed there starts 50 ms later, behind
// the page's overlay, so that the overlay is drawn before the host call
// blocks; a stop whose evaluation follows waits 16 ms for the same reason.
Item {
    id: flow

    property QtObject workspaceController
    property QtObject sceneGate
    property string runMode: "live"
    property bool continuousScene: false
    property real pageWidth
    // A run confirmed in the start dialog that the start timer is about to
    // send, and a stop waiting for its timer.
    property bool preparing: false
    property var pendingAssignments: []
    property bool stopPending: false
    readonly property alias startDialog: startDialog

    // The start dialog asks for the vehicle configuration; it closed
    // without starting.
    signal configurationRequested()
    signal startAbandoned()

    function requestStart() {
        if (!workspaceController)
            return
        var controller = workspaceController
        if (sceneGate.sceneUnsaved) {
            controller.reportUnsavedGate("scene", "run", "blocked-toast")
            return
        }
        if (!controller.setSimulationMode(runMode))
            return
        if (runMode === "live")
            controller.refreshExternalCommunicationStatus()
        startDialog.create().openWith(controller.liveSimulationEgoAssignmentItems(), runMode, continuousScene)
    }

    function dispatchStart(assignments) {
        pendingAssignments = assignments
        preparing = true
        startTimer.restart()
    }

    function requestStop() {
        if (!workspaceController.evaluationExpectedAfterStop()) {
            workspaceController.requestSimulationCommand("stop")
            return
        }
        if (!stopPending)
            stopPending = true
        stopTimer.restart()
    }

    AutoLazyDialog {
        id: startDialog

        parentItem: flow
        component: Component {
            AutoSimulationStartDialog {
                objectName: "simulationStartDialog"
                workspaceController: flow.workspaceController
                pageWidth: flow.pageWidth
                onStartRequested: flow.dispatchStart(assignments)
                onClosedWithoutStart: flow.startAbandoned()
                onConfigurationRequested: flow.configurationRequested()
            }
        }
    }

    Timer {
        id: startTimer

        interval: 50
        onTriggered: {
            var assignments = flow.pendingAssignments
            flow.pendingAssignments = []
            if (!flow.workspaceController || !flow.workspaceController.startLiveSimulation(assignments))
                flow.preparing = false
        }
    }

    Timer {
        id: stopTimer

        interval: 16
        // Pending until the stop is sent: the evaluation's wait takes over
        // from it without the dialog closing and opening again between.
        onTriggered: {
            if (flow.workspaceController)
                flow.workspaceController.requestSimulationCommand("stop")
            flow.stopPending = false
        }
    }

    Connections {
        target: flow.workspaceController
        function onCurrentProjectNameChanged() {
            startTimer.stop()
            flow.pendingAssignments = []
            flow.preparing = false
        }
        function onSimulationStartConfirmed() { flow.preparing = false }
        function onSimulationBusyChanged() {
            if (!flow.workspaceController.simulationBusy)
                flow.preparing = false
        }
    }
}
