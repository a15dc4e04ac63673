import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import "../components"
import "../theme"
import "egos"
import "egos/AutoEgoConfiguration.js" as Ego

// The status bar: the network, the scene and its save state on the left,
// the ego vehicles' link in the middle, the run's time and rate on the
// right. It shows what the controllers report; a click of the network opens
// the project's folder, one of the vehicles their links' pop-up.
Rectangle {
    id: bar

    property Item page
    property QtObject workspaceController
    property QtObject canvasController

    readonly property bool controllerReady: workspaceController !== null
    readonly property bool hasProject: page.hasProject
    readonly property string sceneText: {
        if (!controllerReady)
            return "未选择场景"
        var name = page.sceneDraftActive ? (workspaceController.sceneDraftName || "未命名场景")
                                         : (workspaceController.currentSceneName || "未选择场景")
        return String(name) + " · " + (workspaceController.sceneTypeFilter === "continuous" ? "连续" : "片段")
    }
    readonly property var egoItems: controllerReady ? Ego.userItems(workspaceController.externalEgoItems) : []
    readonly property string egoText: Ego.buttonText(egoItems)
    readonly property string egoTone: Ego.summaryTone(egoItems)
    readonly property var manualDrive: controllerReady ? workspaceController.manualDriveState : ({})
    readonly property bool runActive: !!canvasController && (canvasController.simulationRunning
                                                             || canvasController.simulationPaused)
    readonly property var runTexts: {
        if (!controllerReady || !canvasController)
            return []
        if (runActive) {
            var accuracy = Number(workspaceController.editorData.simulationAccuracy || 20)
            var multiplier = workspaceController.simulationMultiplier
            return ["仿真模式：" + workspaceController.simulationModeText,
                    "仿真时间：" + (canvasController.simulationTimeMs / 1000).toFixed(2) + "s",
                    "仿真精度：" + accuracy + " FPS",
                    "实时倍率：" + (multiplier > 0 ? "倍率 " + multiplier + "x" : "倍率 --")]
        }
        if (canvasController.developerSimulationTimingEnabled && canvasController.developerSimulationElapsedMs > 0)
            return ["真实用时：" + (canvasController.developerSimulationElapsedMs / 1000).toFixed(3) + " 秒"]
        return []
    }

    component Pill: Rectangle {
        id: pill

        property alias text: pillText.text
        property color textColor: AutoTheme.secondaryText
        property bool bold: false
        property string toolTipText
        property bool clickable: false
        signal clicked()

        Layout.preferredWidth: pillText.implicitWidth + 24
        Layout.minimumWidth: Math.min(48, pillText.implicitWidth + 24)
        Layout.preferredHeight: 24
        radius: 12
        color: pillArea.containsMouse && clickable ? AutoTheme.hoverBlue : AutoTheme.panelGlassMuted
        border.width: 1
        border.color: AutoTheme.panelBorderMuted

        Text {
            id: pillText

            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            font.bold: pill.bold
            color: pill.textColor
            elide: Text.ElideRight
        }

        MouseArea {
            id: pillArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: pill.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: if (pill.clickable) pill.clicked()
        }

        AutoToolTip {
            visible: pillArea.containsMouse && pill.toolTipText !== ""
            preferredWidth: 420
            text: pill.toolTipText
        }
    }

    color: AutoTheme.titleBar
    height: AutoTheme.statusBarHeight

    // A window in resources keeps its own transient parent (see AutoCanvasView).
    resources: [
        AutoEgoStatusPopup {
            id: egoPopup

            objectName: "egoStatusPopup"
            transientParent: bar.page && bar.page.hostWindow && bar.page.hostWindow.transientWindow
                             ? bar.page.hostWindow.transientWindow : bar.Window.window
            workspaceController: bar.workspaceController
            anchorButton: egoButton
            boundary: bar.page
        }
    ]

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            // The controller is read first: one going away is seen there
            // before the page's flag follows.
            Pill {
                objectName: "statusProject"
                text: "路网：" + (bar.workspaceController && bar.hasProject ? bar.workspaceController.currentProjectName
                                                                            : "未打开")
                toolTipText: bar.workspaceController && bar.hasProject ? bar.workspaceController.currentProjectPath : ""
                clickable: bar.hasProject
                onClicked: bar.workspaceController.openCurrentProjectDirectory()
            }

            Pill {
                objectName: "statusScene"
                text: "场景：" + bar.sceneText
                toolTipText: text
            }

            Pill {
                objectName: "statusSaveState"
                text: "状态：" + bar.page.saveStatus.text
                textColor: bar.page.saveStatus.colour
                toolTipText: text
            }

            Pill {
                objectName: "statusDrawing"
                visible: bar.page.canvasTools.drawing
                Layout.preferredHeight: 26
                radius: 13
                text: bar.page.canvasTools.drawingStatusText
                bold: true
                textColor: AutoTheme.actionBlue
                color: AutoTheme.semanticBlueSoft
                border.color: AutoTheme.actionBlue
            }

            Item { Layout.fillWidth: true }
        }

        Pill {
            id: egoButton

            objectName: "statusEgo"
            visible: bar.hasProject
            text: bar.egoText
            bold: true
            clickable: true
            toolTipText: "查看全部被测主车通信详情"
            textColor: bar.egoTone === "success" ? AutoTheme.successGreen
                       : bar.egoTone === "warning" ? AutoTheme.warningOrange
                       : bar.egoTone === "danger" ? AutoTheme.dangerRed : AutoTheme.mutedText
            color: bar.egoTone === "success" ? AutoTheme.semanticGreenSoft
                   : bar.egoTone === "warning" ? AutoTheme.semanticOrangeSoft
                   : bar.egoTone === "danger" ? AutoTheme.semanticRedSoft : AutoTheme.panelGlassMuted
            onClicked: egoPopup.toggle()
        }

        Pill {
            objectName: "statusManualDrive"
            visible: bar.hasProject && bar.manualDrive.available === true
            text: bar.manualDrive.placementArmed === true ? "手动驾驶：右键放置（Alt 为 B 车）"
                  : bar.manualDrive.controlActive === true ? "手动驾驶：A 车 W/A/S/D，B 车方向键" : "手动驾驶"
            toolTipText: "在道路上右键放置由键盘驾驶的车辆"
            clickable: true
            textColor: bar.manualDrive.placementArmed === true || bar.manualDrive.controlActive === true ? AutoTheme.actionBlue
                                                                                      : AutoTheme.secondaryText
            onClicked: bar.workspaceController.toggleManualDrivePlacement()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Item { Layout.fillWidth: true }

            // By count: the texts change at every refresh of a run, and a
            // list model would make the pills and their tooltips anew each time.
            Repeater {
                model: bar.runTexts.length

                Pill { text: bar.runTexts[index] || "" }
            }
        }
    }
}
