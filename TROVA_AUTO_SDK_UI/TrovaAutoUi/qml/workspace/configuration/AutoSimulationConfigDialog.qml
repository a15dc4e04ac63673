import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// "仿真配置": the run's parameters and result output (only while no run is
// on) and what a run shows on the canvas and in the host. Nothing is kept
// until "保存配置"; output options changed and not saved are restored on
// closing.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property QtObject canvasController
    // Shows the dialog's notices.
    property Item canvasView
    property real pageWidth: 1200
    property real pageHeight: 800
    // The refresh rate of the shell's screen, in hertz.
    property real screenRefreshRate: 60

    readonly property bool controllerReady: workspaceController !== null
    readonly property bool hasProject: controllerReady && workspaceController.projectState !== AutoStateWords.noProject
    readonly property bool sceneEditLocked: controllerReady && workspaceController.sceneEditLocked
    readonly property var outputConfig: controllerReady ? workspaceController.resultOutputConfig : ({})
    property bool configurationSaved: false
    property bool outputConfigurationPrepared: false
    property bool dispatchProgressVisible: true
    property bool parkingCountdownVisible: true
    property bool triggerTtcVisible: true
    property bool laneRouteVisible: true
    property bool linkRouteVisible: true
    property bool pedestrianAreaRouteVisible: true
    property bool trajectoryRouteVisible: true
    property var kernelVisualizationOptions: ({})

    readonly property bool accuracyAcceptable: accuracyField.acceptableInput
    readonly property bool parametersEnabled: controllerReady && hasProject && !sceneEditLocked
    readonly property bool saveEnabled: controllerReady && hasProject && canvasController !== null
                                        && Object.keys(kernelVisualizationOptions).length === 7
                                        && (sceneEditLocked || accuracyAcceptable)
    readonly property real optionWidth: Math.ceil(Math.max(ttcMetrics.advanceWidth, affectedMetrics.advanceWidth) + 76)
    // The visualisation column: two options side by side inside the panel's
    // frame.
    readonly property real visualizationWidth: 2 * optionWidth + 12 + 24
    readonly property real preferredContentWidth: 278 + 6 + visualizationWidth

    function notify(text, level) {
        if (canvasView)
            canvasView.showUserMessage(text, level)
    }

    function fillAccuracy() {
        var stored = Number(workspaceController.editorData.simulationAccuracy)
        var value
        if (workspaceController.editorData.simulationAccuracy !== undefined && isFinite(stored) && stored >= 1
                && stored <= 1000)
            value = stored
        else if (isFinite(screenRefreshRate) && screenRefreshRate > 0)
            value = Math.min(1000, Math.max(1, Math.round(screenRefreshRate)))
        else
            value = 60
        accuracyField.text = String(Math.round(value))
    }

    function applyVisualization() {
        if (!canvasController)
            return false
        canvasController.setRuntimeVisualizationOptions(dispatchProgressVisible, parkingCountdownVisible,
                                                        triggerTtcVisible, laneRouteVisible, linkRouteVisible,
                                                        pedestrianAreaRouteVisible, trajectoryRouteVisible)
        return workspaceController.saveSimulationVisualizationConfig(kernelVisualizationOptions)
    }

    function numberOr(value, fallback) {
        return value === undefined || value === null || !isFinite(Number(value)) ? fallback : Number(value)
    }

    function save() {
        if (!saveEnabled)
            return
        if (sceneEditLocked) {
            var applied = applyVisualization()
            configurationSaved = true
            close()
            if (applied)
                notify("仿真运行可视化已保存并实时应用。", "success")
            else
                notify("仿真运行可视化未完整保存，请查看操作提示并重试。", "warning")
            return
        }
        workspaceController.setResultOutputOption("autoFinalize", true)
        workspaceController.useDefaultEvaluationProfile()
        var editor = workspaceController.editorData
        var saved = workspaceController.saveSimulationConfiguration({
            simulationDurationSec: numberOr(editor.simulationDurationSec, 0),
            simulationAccuracy: Number(accuracyField.text),
            simulationMultiplier: numberOr(editor.simulationMultiplier, 1),
            randomSeed: numberOr(editor.randomSeed, 0)
        }, "")
        if (!saved)
            return
        var visualizationSaved = applyVisualization()
        configurationSaved = true
        close()
        if (!visualizationSaved)
            notify("仿真运行参数已保存；可视化配置未完整保存，请查看操作提示并重试。", "warning")
    }

    function setKernelOption(key, value) {
        var options = Object.assign({}, kernelVisualizationOptions)
        options[key] = value
        kernelVisualizationOptions = options
    }

    title: "仿真配置"
    modal: true
    padding: 16
    anchors.centerIn: parent
    width: Math.min(preferredContentWidth + 32, pageWidth - 48)
    height: Math.min(680, pageHeight - 48)
    standardButtons: Dialog.NoButton

    onAboutToShow: {
        configurationSaved = false
        outputConfigurationPrepared = false
        if (canvasController) {
            dispatchProgressVisible = canvasController.runtimeDispatchProgressVisible
            parkingCountdownVisible = canvasController.runtimeParkingCountdownVisible
            triggerTtcVisible = canvasController.runtimeTriggerTtcVisible
            laneRouteVisible = canvasController.runtimeLaneRouteVisible
            linkRouteVisible = canvasController.runtimeLinkRouteVisible
            pedestrianAreaRouteVisible = canvasController.runtimePedestrianAreaRouteVisible
            trajectoryRouteVisible = canvasController.runtimeTrajectoryRouteVisible
        }
        kernelVisualizationOptions = controllerReady ? workspaceController.kernelVisualizationOptions() : {}
        if (Object.keys(kernelVisualizationOptions).length === 0)
            notify("无法读取内核可视化配置，请重新打开配置窗口。", "warning")
        if (controllerReady && !sceneEditLocked) {
            workspaceController.restoreResultOutputConfig()
            outputConfigurationPrepared = true
            workspaceController.refreshEditorData()
        }
        if (controllerReady)
            fillAccuracy()
    }
    onClosed: {
        if (!configurationSaved && outputConfigurationPrepared)
            workspaceController.restoreResultOutputConfig()
        outputConfigurationPrepared = false
    }

    Connections {
        target: dialog.visible ? dialog.workspaceController : null
        function onEditorDataChanged() { dialog.fillAccuracy() }
    }

    TextMetrics {
        id: ttcMetrics

        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        text: "触发器冲突点实时 TTC"
    }

    TextMetrics {
        id: affectedMetrics

        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        text: "受主车影响车辆预测面域"
    }

    component SectionTitle: RowLayout {
        property alias text: titleText.text
        property string help

        spacing: 6

        Text {
            id: titleText

            font.family: AutoTheme.fontFamily
            font.pixelSize: 14
            font.bold: true
            color: AutoTheme.primaryText
        }

        Rectangle {
            width: 18
            height: 18
            radius: 9
            color: AutoTheme.panelGlassMuted
            border.width: 1
            border.color: AutoTheme.panelBorderSoft

            Text {
                anchors.centerIn: parent
                text: "?"
                font.pixelSize: 11
                font.bold: true
                color: AutoTheme.secondaryText
            }

            HoverHandler { id: helpHover }

            AutoToolTip {
                visible: helpHover.hovered
                preferredWidth: 320
                placeBelow: true
                text: parent.parent.help
            }
        }
    }

    component GroupLabel: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        font.bold: true
        color: AutoTheme.cyan
    }

    // A toggle of the dialog's own state or of a host option.
    component VisualToggle: AutoOptionToggle {
        id: toggle

        property string hostKey
        property bool value: hostKey !== "" && Boolean(dialog.kernelVisualizationOptions[hostKey])
        readonly property bool hostReported: hostKey !== "" && dialog.kernelVisualizationOptions[hostKey] !== undefined

        signal changedByUser(bool on)

        Layout.preferredWidth: dialog.optionWidth
        enabled: hostKey === "" || hostReported
        checked: value
        onToggled: {
            if (hostKey !== "")
                dialog.setKernelOption(hostKey, checked)
            else
                changedByUser(checked)
            checked = Qt.binding(function() { return toggle.value })
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Flickable {
            id: sideways

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            readonly property real parameterWidth: Math.max(278, Math.min((width - 6) * 0.42,
                                                                           width - 6 - dialog.visualizationWidth))

            contentWidth: Math.max(width, parameterWidth + 6 + dialog.visualizationWidth)
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: ScrollBar {}

            RowLayout {
                width: sideways.contentWidth
                height: sideways.height
                spacing: 6

                // The run's parameters.
                Rectangle {
                    Layout.preferredWidth: sideways.parameterWidth
                    Layout.fillHeight: true
                    radius: AutoTheme.panelRadius
                    color: AutoTheme.panelAlt
                    border.width: 1
                    border.color: AutoTheme.panelBorderMuted

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        enabled: dialog.parametersEnabled
                        opacity: enabled ? 1 : 0.6

                        SectionTitle {
                            text: "仿真运行参数"
                            help: "1. 仿真精度为路网级配置，随当前路网保存，其余为全局配置。\n2. 仿真运行或暂停时，以下配置只读。"
                        }

                        GroupLabel { text: "仿真精度（HZ）" }

                        AutoTextField {
                            id: accuracyField

                            objectName: "simulationAccuracyField"
                            Layout.fillWidth: true
                            validator: RegularExpressionValidator { regularExpression: /^(?:[1-9]\d{0,2}|1000)$/ }
                            placeholderText: "1-1000HZ，整数"
                            onAccepted: dialog.save()
                        }

                        Text {
                            text: "1-1000HZ，整数"
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.mutedText
                        }

                        GroupLabel { text: "仿真数据输出" }

                        Rectangle {
                            objectName: "outputDirectoryBox"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 32
                            radius: AutoTheme.smallRadius
                            color: directoryArea.containsMouse ? AutoTheme.hoverBlue : AutoTheme.panelGlassMuted
                            border.width: 1
                            border.color: AutoTheme.panelBorderSoft

                            Text {
                                anchors.fill: parent
                                anchors.leftMargin: 10
                                anchors.rightMargin: 10
                                verticalAlignment: Text.AlignVCenter
                                text: dialog.outputConfig.directory ? String(dialog.outputConfig.directory)
                                                                    : "点击选择输出路径"
                                textFormat: Text.PlainText
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 12
                                color: dialog.outputConfig.directory ? AutoTheme.primaryText : AutoTheme.mutedText
                                elide: Text.ElideMiddle
                            }

                            MouseArea {
                                id: directoryArea

                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: dialog.workspaceController.chooseResultOutputDirectory()
                            }

                            AutoToolTip {
                                visible: directoryArea.containsMouse && !!dialog.outputConfig.directory
                                preferredWidth: 360
                                text: dialog.outputConfig.directory ? String(dialog.outputConfig.directory) : ""
                            }
                        }

                        AutoOptionToggle {
                            objectName: "outputEnabledToggle"
                            Layout.fillWidth: true
                            text: "结果采集与评价输出"
                            checked: dialog.outputConfig.enabled !== false
                            onToggled: {
                                dialog.workspaceController.setResultOutputOption("enabled", checked)
                                checked = Qt.binding(function() { return dialog.outputConfig.enabled !== false })
                            }
                        }

                        GroupLabel { text: "仿真状态监控" }

                        AutoOptionToggle {
                            objectName: "runtimeMonitoringToggle"
                            Layout.fillWidth: true
                            text: "碰撞检测与单车监控"
                            checked: dialog.outputConfig.runtimeMonitoringEnabled !== false
                            onToggled: {
                                dialog.workspaceController.setResultOutputOption("runtimeMonitoringEnabled", checked)
                                checked = Qt.binding(function() {
                                    return dialog.outputConfig.runtimeMonitoringEnabled !== false
                                })
                            }
                        }

                        Item { Layout.fillHeight: true }
                    }
                }

                // What a run shows.
                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    radius: AutoTheme.panelRadius
                    color: AutoTheme.panelAlt
                    border.width: 1
                    border.color: AutoTheme.panelBorderMuted

                    Flickable {
                        id: visualFlick

                        anchors.fill: parent
                        anchors.margins: 12
                        clip: true
                        contentWidth: width
                        contentHeight: visualColumn.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}

                        ColumnLayout {
                            id: visualColumn

                            width: visualFlick.width
                            spacing: 8

                            SectionTitle {
                                text: "仿真运行可视化"
                                help: "1. 以下配置为全局配置，与路网无关。\n2. 仿真运行或暂停过程中可修改，点击“保存配置”后立即应用。"
                            }

                            GroupLabel { text: "运行标记" }

                            GridLayout {
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 6

                                VisualToggle {
                                    text: "发车数量与倒计时"
                                    value: dialog.dispatchProgressVisible
                                    onChangedByUser: dialog.dispatchProgressVisible = on
                                }
                                VisualToggle {
                                    text: "停车时间倒计时"
                                    value: dialog.parkingCountdownVisible
                                    onChangedByUser: dialog.parkingCountdownVisible = on
                                }
                                VisualToggle {
                                    text: "触发器冲突点实时 TTC"
                                    value: dialog.triggerTtcVisible
                                    onChangedByUser: dialog.triggerTtcVisible = on
                                }
                                VisualToggle {
                                    hostKey: "obstacleAffectAreaVisible"
                                    text: "障碍物影响区域"
                                }
                            }

                            GroupLabel { text: "运行路径" }

                            GridLayout {
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 6

                                VisualToggle {
                                    text: "车道级路径"
                                    value: dialog.laneRouteVisible
                                    onChangedByUser: dialog.laneRouteVisible = on
                                }
                                VisualToggle {
                                    text: "道路级路径"
                                    value: dialog.linkRouteVisible
                                    onChangedByUser: dialog.linkRouteVisible = on
                                }
                                VisualToggle {
                                    text: "轨迹级路径"
                                    value: dialog.trajectoryRouteVisible
                                    onChangedByUser: dialog.trajectoryRouteVisible = on
                                }
                                VisualToggle {
                                    text: "面域级路径（行人）"
                                    value: dialog.pedestrianAreaRouteVisible
                                    onChangedByUser: dialog.pedestrianAreaRouteVisible = on
                                }
                            }

                            GroupLabel { text: "运行轨迹" }

                            GridLayout {
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 6

                                VisualToggle { hostKey: "laneChangeTrajectoryVisible"; text: "普通变道轨迹" }
                                VisualToggle { hostKey: "lateralMoveTrajectoryVisible"; text: "横向偏移轨迹" }
                                VisualToggle { hostKey: "detourVisualizationVisible"; text: "交叉口绕行轨迹" }
                            }

                            GroupLabel { text: "预测面域" }

                            GridLayout {
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 6

                                VisualToggle { hostKey: "externalVehiclePredictTracePolygonVisible"; text: "主车预测面域" }
                                VisualToggle {
                                    hostKey: "trajectoryVehiclePredictTracePolygonVisible"
                                    text: "轨迹级车辆预测面域"
                                }
                                VisualToggle {
                                    hostKey: "affectedVehiclePredictTracePolygonVisible"
                                    text: "受主车影响车辆预测面域"
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "saveSimulationConfigButton"
                Layout.preferredWidth: 100
                primary: true
                enabled: dialog.saveEnabled
                text: "保存配置"
                onClicked: dialog.save()
            }
        }
    }
}
