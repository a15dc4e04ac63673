import QtQuick 2.15
import QtQuick.Window 2.15
import "../components"
import "../theme"

// The canvas's operation guide: a frameless tool window over the top left
// corner of the canvas, since no QML item can lie above the native canvas.
// It lists the keys and clicks of what is being done, or the first steps
// while the canvas shows its first-use guide, and folds to its header.
AutoOverlayWindow {
    id: guideWindow

    // The canvas view whose state the guide shows.
    property Item view
    readonly property int margin: 7
    readonly property real collapsedWidth: guideHeader.implicitWidth + 5 + guideToggle.width
    readonly property real firstStepsWidth: guideHeader.implicitWidth + Math.ceil(firstStepsMetrics.advanceWidth)
                                            + guideToggle.width + 2 * 5 + 14
    readonly property real wantedWidth: view.showInitialGuide && !view.operationGuideCollapsed
                                        ? firstStepsWidth
                                        : (view.operationGuideCollapsed ? collapsedWidth
                                                                        : guideContent.implicitWidth) + 14

    objectName: "operationGuideWindow"
    transientParent: view.overlayParentWindow
    x: Math.round(view.shellPosition.x + view.overlayCanvasPosition.x + 16)
    y: Math.round(view.shellPosition.y + view.overlayCanvasPosition.y + 16)
    width: Math.max(0, Math.min(wantedWidth, view.width - 32))
    height: view.showInitialGuide && !view.operationGuideCollapsed
            ? Math.max(34, firstStepsText.implicitHeight + 16) : 34
    visible: view.overlayWindowsShown && view.operationGuideVisible && width > 0
    onVisibleChanged: if (visible) view.requestGuideRaise()

    TextMetrics {
        id: firstStepsMetrics

        font.pixelSize: 11
        font.family: AutoTheme.fontFamily
        text: firstStepsText.text
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: AutoTheme.panel
        border.color: view.guideHighlighted ? AutoTheme.actionBlue : AutoTheme.panelBorder

        Row {
            id: guideContent

            x: guideWindow.margin
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Text {
                id: guideHeader

                objectName: "operationGuideHeader"
                anchors.verticalCenter: parent.verticalCenter
                text: view.showInitialGuide ? "界面操作：" : "界面操作"
                font.pixelSize: 11
                font.bold: true
                font.family: AutoTheme.fontFamily
                color: view.guideHighlighted ? AutoTheme.cyan : AutoTheme.secondaryText
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: !view.operationGuideCollapsed && !view.showInitialGuide
                width: 1
                height: 22
                color: AutoTheme.panelBorderMuted
            }

            Text {
                id: firstStepsText

                objectName: "operationGuideFirstSteps"
                anchors.verticalCenter: parent.verticalCenter
                visible: view.showInitialGuide && !view.operationGuideCollapsed
                width: Math.max(0, guideWindow.width - guideHeader.implicitWidth - guideToggle.width - 2 * 5 - 14)
                wrapMode: Text.Wrap
                font.pixelSize: 11
                font.family: AutoTheme.fontFamily
                color: AutoTheme.secondaryText
                text: view.initialGuideBlankProject
                      ? "您可以：1.切换到顶部CORVEX绘制道路；2.然后切回TROVA AUTO左侧新建场景；3.点击“主车”及“背景机动车”设置测试场景；4.点击右上角用户手册按钮查看操作步骤。"
                      : "您可以：1.在左侧选择场景，点击仿真，运行查看范例；2.在左侧新建场景；3.点击右上角用户手册按钮查看操作步骤。"
            }

            Repeater {
                objectName: "operationGuideRows"
                model: view.operationGuideCollapsed || view.showInitialGuide ? [] : view.guideRows

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: guideRow.implicitWidth + 8
                    height: 24
                    radius: 5
                    color: modelData.primary ? AutoTheme.semanticBlueSoft : "transparent"

                    Row {
                        id: guideRow

                        x: 4
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: keyText.implicitWidth + 10
                            height: 18
                            radius: 4
                            color: modelData.primary ? AutoTheme.activeBlue : AutoTheme.panelDeep
                            border.color: modelData.primary ? AutoTheme.actionBlue : AutoTheme.panelBorderSoft

                            Text {
                                id: keyText

                                anchors.centerIn: parent
                                text: modelData.key
                                font.pixelSize: 10
                                font.bold: true
                                font.family: AutoTheme.fontFamily
                                color: modelData.primary ? AutoTheme.activeText : AutoTheme.primaryText
                            }
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.label
                            font.pixelSize: 11
                            font.family: AutoTheme.fontFamily
                            color: modelData.primary ? AutoTheme.primaryText : AutoTheme.secondaryText
                        }
                    }
                }
            }

            Rectangle {
                id: guideToggle

                objectName: "operationGuideToggle"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 24
                radius: 4
                color: toggleArea.containsMouse ? AutoTheme.hoverBlue : "transparent"

                Behavior on color {
                    ColorAnimation { duration: 120 }
                }

                Canvas {
                    id: toggleArrow

                    readonly property color arrowColor: toggleArea.containsMouse ? AutoTheme.actionBlue
                                                                                  : AutoTheme.secondaryText

                    anchors.centerIn: parent
                    width: 8
                    height: 12
                    rotation: view.operationGuideCollapsed ? 180 : 0
                    onArrowColorChanged: requestPaint()
                    onPaint: {
                        const context = getContext("2d")
                        context.reset()
                        context.fillStyle = arrowColor
                        context.beginPath()
                        context.moveTo(width, 0)
                        context.lineTo(0, height / 2)
                        context.lineTo(width, height)
                        context.closePath()
                        context.fill()
                    }

                    Behavior on rotation {
                        NumberAnimation { duration: 140; easing.type: Easing.OutCubic }
                    }
                }

                MouseArea {
                    id: toggleArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        view.operationGuideCollapsed = !view.operationGuideCollapsed
                        view.requestGuideRaise()
                    }
                }
            }
        }
    }
}
