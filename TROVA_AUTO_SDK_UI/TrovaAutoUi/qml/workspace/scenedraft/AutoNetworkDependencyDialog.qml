import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// What the check of the scenes against the network found: the affected
// scenes on the left, the chosen scene's issues by category on the right.
// Closing it, in any way, acknowledges the warnings it showed.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    property var summary: ({})
    property int selectedIndex: 0

    readonly property var scenes: summary.affectedScenes || []
    readonly property int errorCount: Number(summary.errorCount || 0)
    readonly property int warningCount: Number(summary.warningCount || 0)
    readonly property var selectedScene: selectedIndex >= 0 && selectedIndex < scenes.length
                                         ? scenes[selectedIndex] : { sceneName: "未选择场景", issues: [] }
    readonly property var sections: {
        var result = []
        var issues = selectedScene.issues || []
        for (var i = 0; i < issues.length; ++i) {
            var label = String(issues[i].categoryLabel || "")
            var section = null
            for (var j = 0; j < result.length; ++j) {
                if (result[j].label === label)
                    section = result[j]
            }
            if (!section) {
                section = { label: label, count: Number(issues[i].categoryCount || 0), issues: [] }
                result.push(section)
            }
            section.issues.push(issues[i])
        }
        return result
    }

    function show(newSummary) {
        summary = newSummary || {}
        selectedIndex = 0
        open()
    }

    function sceneCounts(scene) {
        var errors = Number(scene.errorCount || 0)
        var warnings = Number(scene.warningCount || 0)
        if (errors > 0 && warnings > 0)
            return "错误 " + errors + " · 警告 " + warnings
        return errors > 0 ? "错误 " + errors : "警告 " + warnings
    }

    function categoryColor(issue) {
        var key = String(issue.category || "")
        var label = String(issue.categoryLabel || "")
        if (key === "ego" || label === "主车路径")
            return AutoTheme.egoRouteBlue
        if (key === "motor" || label === "背景机动车")
            return AutoTheme.motorRouteGreen
        if (key === "nonmotor" || label === "背景非机动车")
            return AutoTheme.nonmotorRouteOrange
        if (key === "pedestrian" || label === "背景行人" || label === "行人")
            return AutoTheme.pedestrianRoutePurple
        if (key === "signal" || label === "信号灯")
            return AutoTheme.signalThemeYellow
        if (key === "obstacle" || label === "障碍物")
            return AutoTheme.obstacleThemeGray
        if (key === "trigger" || label === "触发器")
            return AutoTheme.triggerThemeRed
        return AutoTheme.secondaryText
    }

    title: "路网变化核验"
    modal: true
    anchors.centerIn: parent
    width: Math.min(900, pageWidth * 0.92)
    height: Math.min(580, pageHeight * 0.84)
    standardButtons: Dialog.NoButton
    onClosed: {
        if (warningCount > 0 && workspaceController)
            workspaceController.acknowledgeNetworkDependencyWarnings(summary)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 36
            radius: 6
            color: dialog.errorCount > 0 ? AutoTheme.semanticRedSoft : AutoTheme.semanticOrangeSoft
            border.color: dialog.errorCount > 0 ? AutoTheme.dangerRed : AutoTheme.warningOrange

            Text {
                objectName: "networkDependencyBanner"
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: "影响 " + (Number(dialog.summary.affectedSceneCount || 0) || dialog.scenes.length)
                      + " 个场景 · 错误 " + dialog.errorCount + " 项 · 警告 " + dialog.warningCount + " 项"
                textFormat: Text.PlainText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 13
                color: dialog.errorCount > 0 ? AutoTheme.dangerRed : AutoTheme.warningOrange
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            ListView {
                objectName: "networkDependencyScenes"
                Layout.preferredWidth: 240
                Layout.fillHeight: true
                clip: true
                model: dialog.scenes
                delegate: Rectangle {
                    width: ListView.view.width
                    height: 32
                    radius: 4
                    color: index === dialog.selectedIndex ? AutoTheme.activeBlue : "transparent"

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        width: parent.width - 16
                        elide: Text.ElideRight
                        text: (modelData.sceneName || "未命名场景") + "  " + dialog.sceneCounts(modelData)
                        textFormat: Text.PlainText
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 13
                        color: AutoTheme.primaryText
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: dialog.selectedIndex = index
                    }
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: issueColumn.implicitHeight

                Column {
                    id: issueColumn

                    width: parent.width
                    spacing: 10

                    Text {
                        objectName: "networkDependencySceneName"
                        text: dialog.selectedScene.sceneName || "未命名场景"
                        textFormat: Text.PlainText
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        color: AutoTheme.primaryText
                    }

                    Repeater {
                        model: dialog.sections

                        Column {
                            width: issueColumn.width
                            spacing: 6

                            Text {
                                text: modelData.label + "  " + modelData.count
                                textFormat: Text.PlainText
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                                color: AutoTheme.secondaryText
                            }

                            Repeater {
                                model: modelData.issues

                                Row {
                                    readonly property bool isError: modelData.severity === "error"

                                    width: issueColumn.width
                                    spacing: 8

                                    Rectangle {
                                        width: 4
                                        height: issueText.implicitHeight
                                        radius: 2
                                        color: dialog.categoryColor(modelData)
                                    }

                                    Text {
                                        id: issueText

                                        width: parent.width - 12
                                        wrapMode: Text.Wrap
                                        text: (isError ? "错误 · 名称：" : "警告 · 名称：")
                                              + (modelData.elementName || modelData.categoryLabel || "") + "\n原因："
                                              + (modelData.detail || modelData.message || "场景元素依赖已受影响。")
                                        textFormat: Text.PlainText
                                        font.family: AutoTheme.fontFamily
                                        font.pixelSize: 13
                                        color: isError ? AutoTheme.dangerRed : AutoTheme.warningOrange
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        AutoActionButton {
            objectName: "networkDependencyCloseButton"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: Math.max(96, implicitWidth)
            primary: true
            text: dialog.warningCount > 0 ? "忽略警告并关闭" : "关闭"
            onClicked: dialog.close()
        }
    }
}
