import QtQuick 2.15
import QtQuick.Window 2.15
import "../components"
import "configuration"
import "egos"
import "flows"
import "help"
import "modelparameters"
import "results"
import "scenedraft"
import "signals"
import "trajectories"

// The dialogs and tool windows that the page's tools open, each made the
// first time it is wanted (AutoLazyDialog). The page reads `dialogOpen`
// to cover its native canvas.
QtObject {
    id: dialogs

    property Item page
    property QtObject workspaceController
    property QtObject canvasController
    property Item canvasView
    property QtObject uiBridge
    property QtObject hostWindow
    property QtObject sceneGate

    readonly property bool dialogOpen: settings.visible || about.visible || manualError.visible
                                       || simulationConfig.visible || evaluationRules.visible
                                       || egoConfiguration.visible || newNetwork.visible
                                       || networkDependency.visible || trajectoryImport.visible
                                       || trafficFlow.visible
                                       || (trafficFlow.dialog !== null && trafficFlow.dialog.compositionEditor.visible)
                                       || modelSelector.visible || modelParameterDialogOpen
    readonly property bool modelParameterDialogOpen: followingModelParameters.visible
                                                     || laneChangeModelParameters.visible
                                                     || pedestrianModelParameters.visible
                                                     || detourModelParameters.visible

    // A signal controller was bound to a lamp in the binding window; the
    // import wizard added trajectories of a participant tab.
    signal signalControllerBound(var controllerId)
    signal trajectoriesImported(string participantTab)

    function openEgoConfiguration() {
        if (workspaceController.activateEditEntry("ego-config"))
            egoConfiguration.open()
    }

    // The import wizard over the selected fragment scene, whose draft opens
    // first.
    function openTrajectoryImport() {
        var key = String(workspaceController.selectedSceneId)
        if (key.indexOf("scene:") !== 0) {
            canvasView.showUserMessage("请先选择一个片段式场景", "warning")
            return
        }
        if (!workspaceController.beginEditSelectedScene())
            return
        var dialog = trajectoryImport.create()
        dialog.fragmentSceneId = Number(key.substring(6))
        dialog.openForParticipant("mixed")
    }

    // The flow dialog of a route of the open draft; false when there is none.
    function openTrafficFlow(routingId) {
        return trafficFlow.create().openForRouting(routingId)
    }

    // The chosen model's values are read first; its dialog opens only when
    // the host gave them.
    function openModelParameters(modelType) {
        if (!workspaceController.requestEditCommand("modelParameter.read", { modelType: modelType }))
            return
        var lazies = { following: followingModelParameters, laneChange: laneChangeModelParameters,
                       pedestrian: pedestrianModelParameters }
        var lazy = lazies[modelType] || detourModelParameters
        lazy.create().loadConfiguration(workspaceController.modelParameterConfig)
    }

    function openManual(developer) {
        if (!uiBridge)
            return
        var error = developer ? uiBridge.openDeveloperManual() : uiBridge.openUserManual()
        if (error) {
            var dialog = manualError.create()
            dialog.manualTitle = developer ? "二次开发手册" : "用户手册"
            dialog.errorText = error
            dialog.open()
            return
        }
        canvasView.showUserMessage(developer ? "已在系统默认浏览器中打开二次开发手册。"
                                             : "已在系统默认浏览器中打开用户手册。", "success")
    }

    readonly property AutoLazyDialog settings: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoSettingsDialog {
                objectName: "softwareSettingsDialog"
                host: dialogs.page
                sceneGate: dialogs.sceneGate
                workspaceController: dialogs.workspaceController
                canvasView: dialogs.canvasView
                trovaAutoUiBridge: dialogs.uiBridge
            }
        }
    }

    readonly property AutoLazyDialog about: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoAboutDialog {
                objectName: "aboutDialog"
                host: dialogs.page
                trovaAutoUiBridge: dialogs.uiBridge
                resizable: false
            }
        }
    }

    readonly property AutoLazyDialog manualError: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoManualErrorDialog {
                objectName: "manualErrorDialog"
                host: dialogs.page
            }
        }
    }

    readonly property AutoLazyDialog egoConfiguration: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoEgoConfigurationDialog {
                objectName: "egoConfigurationDialog"
                workspaceController: dialogs.workspaceController
                trovaAutoUiBridge: dialogs.uiBridge
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
            }
        }
    }

    readonly property AutoLazyDialog simulationConfig: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoSimulationConfigDialog {
                objectName: "simulationConfigDialog"
                workspaceController: dialogs.workspaceController
                canvasController: dialogs.canvasController
                canvasView: dialogs.canvasView
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
                screenRefreshRate: dialogs.hostWindow && dialogs.hostWindow.screenRefreshRate !== undefined
                                   ? dialogs.hostWindow.screenRefreshRate : 60
            }
        }
    }

    readonly property AutoLazyDialog evaluationRules: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoEvaluationRulesDialog {
                objectName: "evaluationRulesDialog"
                workspaceController: dialogs.workspaceController
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
            }
        }
    }

    readonly property AutoLazyDialog trajectoryImport: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoTrajectoryImportDialog {
                objectName: "trajectoryImportDialog"
                workspaceController: dialogs.workspaceController
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
                onImported: dialogs.trajectoriesImported(participantTab)
            }
        }
    }

    readonly property AutoLazyDialog trafficFlow: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoTrafficFlowDialog {
                objectName: "trafficFlowDialog"
                workspaceController: dialogs.workspaceController
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
            }
        }
    }

    readonly property AutoLazyDialog modelSelector: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoModelSelectorDialog {
                objectName: "modelParameterSelectorDialog"
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
                onModelChosen: Qt.callLater(dialogs.openModelParameters, modelType)
            }
        }
    }

    // One dialog per model, each with its own values.
    readonly property Component modelParameterDialog: Component {
        AutoModelParameterDialog {
            workspaceController: dialogs.workspaceController
            pageWidth: dialogs.page.width
            pageHeight: dialogs.page.height
        }
    }

    readonly property AutoLazyDialog followingModelParameters: AutoLazyDialog {
        parentItem: dialogs.page
        component: dialogs.modelParameterDialog
        initialProperties: ({ objectName: "followingModelParameterDialog", parameterType: "following" })
    }

    readonly property AutoLazyDialog laneChangeModelParameters: AutoLazyDialog {
        parentItem: dialogs.page
        component: dialogs.modelParameterDialog
        initialProperties: ({ objectName: "laneChangeModelParameterDialog", parameterType: "laneChange" })
    }

    readonly property AutoLazyDialog pedestrianModelParameters: AutoLazyDialog {
        parentItem: dialogs.page
        component: dialogs.modelParameterDialog
        initialProperties: ({ objectName: "pedestrianModelParameterDialog", parameterType: "pedestrian" })
    }

    readonly property AutoLazyDialog detourModelParameters: AutoLazyDialog {
        parentItem: dialogs.page
        component: dialogs.modelParameterDialog
        initialProperties: ({ objectName: "detourModelParameterDialog", parameterType: "detour" })
    }

    readonly property AutoLazyDialog signalBinding: AutoLazyDialog {
        component: Component {
            AutoSignalLampBindingWindow {
                objectName: "signalControllerBindingPopup"
                workspaceController: dialogs.workspaceController
                transientParent: dialogs.hostWindow && dialogs.hostWindow.transientWindow
                                 ? dialogs.hostWindow.transientWindow : dialogs.page.Window.window
                onControllerBound: dialogs.signalControllerBound(controllerId)
            }
        }
    }

    readonly property AutoLazyDialog networkDependency: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoNetworkDependencyDialog {
                objectName: "networkDependencyDialog"
                workspaceController: dialogs.workspaceController
                pageWidth: dialogs.page.width
                pageHeight: dialogs.page.height
            }
        }
    }

    readonly property AutoLazyDialog newNetwork: AutoLazyDialog {
        parentItem: dialogs.page
        component: Component {
            AutoConfirmDialog {
                objectName: "newNetworkDialog"
                title: "新建路网"
                text: "即将跳转到 CORVEX 界面新建路网。"
                preferredWidth: 360
                confirmText: "确认新建"
                onCancelled: close()
                // The simulator's window is in front before the network is made.
                onConfirmed: {
                    close()
                    var controller = dialogs.workspaceController
                    Qt.callLater(function() {
                        controller.setActivePlatform(AutoStateWords.corvexCompatActive)
                        if (controller.activePlatform === AutoStateWords.corvexCompatActive)
                            Qt.callLater(function() { controller.requestFileCommand("newNet") })
                    })
                }
            }
        }
    }
}
