import QtQuick 2.15
import "../../components"

// What the application asks before it closes, whatever page is shown: an
// unsaved scene is saved or discarded first, then an evaluation still
// being calculated may keep it open. The shell window closes only on
// `confirmClose()`.
Item {
    id: flow

    property QtObject workspaceController
    property QtObject uiBridge
    property QtObject hostWindow
    property QtObject sceneGate
    property QtObject saveStatus
    readonly property bool dialogOpen: unsavedClose.visible || evaluationClose.visible

    // Before anything is asked: the page closes its pop-ups.
    signal started()

    function request() {
        started()
        if (sceneGate.sceneUnsaved) {
            workspaceController.reportUnsavedGate("scene", "projectClose", "prompted")
            unsavedClose.open()
            return
        }
        askEvaluation()
    }

    function askEvaluation() {
        if (uiBridge && uiBridge.evaluationPendingForClose()) {
            evaluationClose.open()
            return
        }
        if (hostWindow)
            hostWindow.confirmClose()
    }

    AutoLazyDialog {
        id: unsavedClose

        parentItem: flow.parent
        component: Component {
            AutoConfirmDialog {
                objectName: "unsavedCloseDialog"
                title: "场景未保存"
                heading: "当前场景包含未保存的修改"
                text: "关闭软件前是否保存当前场景？"
                cancelText: "不保存并关闭"
                confirmText: "保存并关闭"
                onConfirmed: {
                    if (!flow.saveStatus.save())
                        return
                    flow.workspaceController.reportUnsavedGate("scene", "projectClose", "saved")
                    close()
                    flow.askEvaluation()
                }
                onCancelled: {
                    if (!flow.workspaceController.discardCurrentSceneChanges())
                        return
                    flow.saveStatus.forget()
                    flow.workspaceController.reportUnsavedGate("scene", "projectClose", "discarded")
                    close()
                    flow.askEvaluation()
                }
            }
        }
    }

    AutoLazyDialog {
        id: evaluationClose

        parentItem: flow.parent
        component: Component {
            AutoConfirmDialog {
                objectName: "evaluationCloseDialog"
                title: "评价结果尚未完成"
                heading: "仿真评价结果仍在计算"
                text: "现在关闭软件可能无法生成本次评价结果，是否仍要关闭？"
                cancelText: "继续等待"
                confirmText: "关闭软件"
                confirmDanger: true
                onCancelled: close()
                onConfirmed: {
                    close()
                    if (flow.hostWindow)
                        flow.hostWindow.confirmClose()
                }
            }
        }
    }

    Connections {
        target: flow.workspaceController
        function onEvaluationCalculatingChanged() {
            if (!flow.workspaceController.evaluationCalculating)
                evaluationClose.close()
        }
    }
}
