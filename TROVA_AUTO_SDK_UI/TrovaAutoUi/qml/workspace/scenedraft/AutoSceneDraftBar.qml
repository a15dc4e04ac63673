import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../components"
import "../../theme"

// The bar under the editing panel: the scene's save status, the change
// statistics behind its "?" mark, and "保存场景" and "不保存场景". Both
// buttons call the controller, which checks again.
Rectangle {
    id: bar

    property Item page
    property QtObject workspaceController

    readonly property bool controllerReady: workspaceController !== null
    readonly property bool continuousForm: controllerReady
                                           && (workspaceController.currentSceneType === "continuous"
                                               || (page.sceneDraftActive
                                                   && workspaceController.sceneDraftType === "continuous"))
    // Counted only while the tip shows them: counting compares every route
    // of the draft with the scene's, and an import brings hundreds of
    // thousands.
    readonly property var statistics: controllerReady && statisticsTip.visible ? workspaceController.sceneChangeStats
                                                                                : []

    height: 62
    color: "transparent"

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: AutoTheme.divider
    }

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            objectName: "sceneSaveStatusDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: bar.page.saveStatus.colour
        }

        Text {
            objectName: "sceneSaveStatusText"
            anchors.verticalCenter: parent.verticalCenter
            text: "当前场景：" + bar.page.saveStatus.text
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 13
            color: bar.page.saveStatus.colour
        }

        Rectangle {
            id: statisticsMark

            objectName: "sceneChangeStatsMark"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: AutoTheme.secondaryText

            Text {
                anchors.centerIn: parent
                text: "?"
                font.pixelSize: 12
                color: AutoTheme.secondaryText
            }

            HoverHandler {
                id: statisticsHover
            }

            ToolTip {
                id: statisticsTip

                objectName: "sceneChangeStatsTip"
                visible: statisticsHover.hovered
                delay: 250
                timeout: -1
                padding: 10
                width: bar.continuousForm ? continuousTable.implicitWidth + 2 * padding : 340 + 2 * padding
                // Above the mark, 8 px inside the page; placed each time it
                // shows, as the mark's place in the page is no property.
                function placedX() {
                    var origin = statisticsMark.mapToItem(bar.page, 0, 0)
                    var left = Math.max(8, Math.min(origin.x, bar.page.width - 8 - width))
                    return left - origin.x
                }

                x: visible ? placedX() : 0
                y: -height - 6

                background: Rectangle {
                    radius: AutoTheme.smallRadius
                    color: AutoTheme.panelRaised
                    border.width: 1
                    border.color: AutoTheme.panelBorder
                }

                contentItem: Column {
                    spacing: 6

                    Text {
                        text: "当前场景变更统计"
                        font.family: AutoTheme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                        color: AutoTheme.primaryText
                    }

                    AutoSceneChangeTable {
                        id: continuousTable

                        visible: bar.continuousForm
                        continuousForm: true
                        rows: bar.statistics
                    }

                    AutoSceneChangeTable {
                        visible: !bar.continuousForm
                        width: 340
                        rows: bar.statistics
                    }
                }
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        AutoActionButton {
            objectName: "saveSceneButton"
            width: 92
            primary: true
            text: "保存场景"
            enabled: bar.controllerReady && (bar.page.sceneUnsaved || bar.page.rightPanel.changesPending)
                     && bar.page.hasSceneContext
                     && !bar.workspaceController.fileCommandBusy && !bar.page.sceneEditLocked
            onClicked: bar.page.saveStatus.save()
        }

        AutoActionButton {
            objectName: "discardSceneButton"
            width: 92
            danger: true
            text: "不保存场景"
            enabled: bar.controllerReady && bar.page.sceneUnsaved && !bar.page.sceneEditLocked
            onClicked: {
                if (bar.workspaceController.discardCurrentSceneChanges())
                    bar.page.saveStatus.forget()
            }
        }
    }
}
