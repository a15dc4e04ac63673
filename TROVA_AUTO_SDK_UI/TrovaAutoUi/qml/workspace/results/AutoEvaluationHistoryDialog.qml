import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// "评价数据": the stored results of the open project beside the result
// shown. Opened by hand it shows the newest stored result; opened because a
// run's evaluation completed (`automatic`) it shows that live result.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    property bool automatic: false
    readonly property var shownResult: workspaceController ? workspaceController.evaluationResult : ({})
    // A result with neither a summary nor a vehicle under test (a run
    // without evaluation) has nothing to judge: it is no failure either.
    readonly property bool resultShown: !!shownResult && (shownResult.state === "ready" || shownResult.state === "warning")
                                        && (Object.keys(shownResult.summary || {}).length > 0
                                            || (shownResult.vehicleItems || []).length > 0)
    readonly property int rowCount: historyList.count
    readonly property real listWidth: Math.max(220, Math.min(242, width * 0.23))

    // True while one of its own requests runs (the panel's too): only what
    // the controller says meanwhile goes to its message line.
    property bool requesting: false

    signal openingFinished()

    function request(method, argument) {
        requesting = true
        try {
            workspaceController[method](argument)
        } finally {
            requesting = false
        }
    }

    title: "评价数据"
    modal: true
    padding: 12
    anchors.centerIn: parent
    width: Math.min(1100, pageWidth - 48)
    height: Math.min(740, pageHeight - 48)
    standardButtons: Dialog.NoButton

    onOpened: {
        messageLine.clear()
        if (!automatic && workspaceController)
            request("refreshEvaluationArchives")
        openingFinished()
    }
    Connections {
        target: dialog.visible ? dialog.workspaceController : null
        function onUserMessageChanged() {
            if (dialog.requesting || resultPanel.requesting)
                messageLine.showFrom(dialog.workspaceController)
        }
    }

    onClosed: {
        openingFinished()
        if (workspaceController)
            workspaceController.releaseEvaluationArchiveSelection()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 12

        ColumnLayout {
            Layout.preferredWidth: dialog.listWidth
            Layout.maximumWidth: dialog.listWidth
            Layout.fillWidth: false
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true

                Text {
                    objectName: "historyHeader"
                    Layout.fillWidth: true
                    text: "历史记录（共" + dialog.rowCount + "条）"
                    textFormat: Text.PlainText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: AutoTheme.primaryText
                }
                AutoActionButton {
                    objectName: "clearHistoryButton"
                    text: "清空历史"
                    enabled: dialog.rowCount > 0
                    onClicked: dialog.request("clearEvaluationArchives")
                }
            }

            ListView {
                id: historyList

                objectName: "historyList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 4
                model: dialog.workspaceController ? dialog.workspaceController.resultArchiveModel : null
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    readonly property bool listed: model.type === "evaluation-result"
                    readonly property bool current: listed && !!dialog.shownResult
                                                    && dialog.shownResult.archivePath === model.id

                    width: historyList.width
                    height: listed ? 60 : 0
                    visible: listed
                    radius: AutoTheme.smallRadius
                    color: current ? AutoTheme.activeBlue : entryHover.hovered ? AutoTheme.hoverBlue : AutoTheme.panelAlt
                    border.color: current ? AutoTheme.actionBlue : AutoTheme.panelBorderMuted

                    HoverHandler { id: entryHover }
                    TapHandler { onTapped: dialog.request("selectEvaluationArchive", model.id) }

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: removeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 10
                        spacing: 2

                        Text {
                            Layout.fillWidth: true
                            text: model.name !== "" ? model.name : "未命名场景"
                            textFormat: Text.PlainText
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            font.bold: true
                            color: AutoTheme.primaryText
                            elide: Text.ElideRight
                        }
                        Text {
                            text: model.timestamp !== "" ? model.timestamp : "时间未知"
                            textFormat: Text.PlainText
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.mutedText
                        }
                    }

                    AutoActionButton {
                        id: removeButton

                        objectName: "removeHistoryButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: "移除"
                        onClicked: dialog.request("removeEvaluationArchive", model.id)
                    }
                }
            }

            AutoActionButton {
                Layout.alignment: Qt.AlignRight
                text: "关闭"
                onClicked: dialog.close()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                AutoEvaluationPanel {
                    id: resultPanel

                    objectName: "evaluationPanel"
                    anchors.fill: parent
                    visible: dialog.resultShown
                    workspaceController: dialog.workspaceController
                }

                Text {
                    anchors.centerIn: parent
                    visible: !dialog.resultShown
                    text: "没有评价数据"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 14
                    color: AutoTheme.mutedText
                }
            }

            // What its requests answered (a report or folder the system
            // cannot open, a removal refused): the page's message line is
            // behind this modal dialog.
            AutoStatusLine {
                id: messageLine

                objectName: "evaluationHistoryMessage"
                Layout.fillWidth: true
            }
        }
    }
}
