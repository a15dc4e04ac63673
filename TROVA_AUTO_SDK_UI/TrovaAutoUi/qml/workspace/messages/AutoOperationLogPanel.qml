import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"

// The operation log: the controller's rows as one selectable text, all of
// them or the warnings only, scrolled to the newest row. The text is the
// controller's, which escapes every host and user text it holds.
Item {
    id: logPanel

    property QtObject workspaceController
    // "all" or "warning".
    property string filter: "all"

    readonly property bool controllerReady: workspaceController !== null
    readonly property string logText: controllerReady && workspaceController.operationLogTextRevision >= 0
                                      ? workspaceController.operationLogText(filter, AutoTheme.lightMode) : ""
    readonly property bool warningsEmpty: controllerReady && filter === "warning"
                                          && workspaceController.operationLogTextRevision >= 0
                                          && workspaceController.operationLogCount("warning") === 0

    Connections {
        target: logPanel.controllerReady ? logPanel.workspaceController.operationLogModel : null
        function onModelReset() { Qt.callLater(logPanel.scrollToEnd) }
    }

    function scrollToEnd() {
        logFlick.contentY = Math.max(0, logFlick.contentHeight - logFlick.height)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            spacing: 4

            Text {
                Layout.fillWidth: true
                text: "操作日志"
                font.family: AutoTheme.fontFamily
                font.pixelSize: AutoTheme.panelTitleFontSize
                font.bold: true
                color: AutoTheme.primaryText
            }

            Repeater {
                model: [{ value: "all", text: "全部" }, { value: "warning", text: "警告" }]

                AutoActionButton {
                    objectName: "operationLogFilter_" + modelData.value
                    Layout.preferredWidth: 52
                    Layout.preferredHeight: 26
                    primary: logPanel.filter === modelData.value
                    text: modelData.text
                    onClicked: logPanel.filter = modelData.value
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: AutoTheme.smallRadius
            color: AutoTheme.panelDeep
            border.width: 1
            border.color: AutoTheme.panelBorderMuted

            Flickable {
                id: logFlick

                anchors.fill: parent
                anchors.margins: 8
                clip: true
                contentWidth: width
                contentHeight: logView.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                // The newest row stays in sight when the panel is resized.
                onHeightChanged: Qt.callLater(logPanel.scrollToEnd)

                TextEdit {
                    id: logView

                    objectName: "operationLogText"
                    width: logFlick.width
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    persistentSelection: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    text: logPanel.logText
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.lightMode ? "#000000" : AutoTheme.secondaryText
                    selectionColor: AutoTheme.actionBlue
                    selectedTextColor: "#ffffff"
                }

                ScrollBar.vertical: ScrollBar {}
            }

            Text {
                objectName: "operationLogPlaceholder"
                anchors.centerIn: parent
                visible: logPanel.warningsEmpty
                text: "暂无警告"
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: AutoTheme.mutedText
            }
        }
    }
}
