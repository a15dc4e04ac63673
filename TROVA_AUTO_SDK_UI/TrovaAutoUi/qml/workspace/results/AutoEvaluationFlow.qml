import QtQuick 2.15
import "../../components"

// A run's evaluation on the page: "评价计算" while it is calculated after
// the run (or its stop is about to be sent), and the history dialog, which
// opens by itself on a completed evaluation.
Item {
    id: flow

    property QtObject workspaceController
    property bool stopPending: false
    property bool startPreparing: false
    property real pageWidth
    property real pageHeight
    // The history dialog is opening by itself on a completed evaluation.
    property bool resultOpening: false
    readonly property bool waiting: (stopPending || resultOpening
                                     || (!!workspaceController && workspaceController.evaluationCalculating
                                         && workspaceController.simulationState === AutoStateWords.simIdle))
                                    && !startPreparing
    readonly property bool dialogOpen: waitDialog.visible || historyDialog.visible
    readonly property alias historyDialog: historyDialog

    function showHistory() {
        var dialog = historyDialog.create()
        dialog.automatic = false
        dialog.open()
    }

    AutoLazyDialog {
        id: waitDialog

        parentItem: flow
        needed: flow.waiting
        component: Component {
            AutoEvaluationWaitDialog {
                objectName: "evaluationWaitDialog"
                visible: flow.waiting
            }
        }
    }

    AutoLazyDialog {
        id: historyDialog

        parentItem: flow
        component: Component {
            AutoEvaluationHistoryDialog {
                objectName: "evaluationHistoryDialog"
                workspaceController: flow.workspaceController
                pageWidth: flow.pageWidth
                pageHeight: flow.pageHeight
                onOpeningFinished: flow.resultOpening = false
            }
        }
    }

    Connections {
        target: flow.workspaceController
        function onEvaluationCompleted() {
            flow.resultOpening = true
            if (historyDialog.visible) {
                flow.resultOpening = false
                return
            }
            var dialog = historyDialog.create()
            dialog.automatic = true
            dialog.open()
        }
    }
}
