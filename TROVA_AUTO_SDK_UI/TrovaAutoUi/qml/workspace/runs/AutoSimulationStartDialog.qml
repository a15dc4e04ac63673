import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoSimulationStart.js" as StartRules

// "被测车辆选择": a vehicle under test for every ego route of the run. A
// continuous scene shows one row whose choice drives every fragment. The
// start button hands the rows to the page, which starts a moment later.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 640
    property string runMode: "preview"
    property bool continuous: false
    property var rows: []
    // Set when the dialog closes by its start button.
    property bool starting: false

    readonly property var configs: workspaceController ? workspaceController.externalEgoItems : []
    readonly property var status: StartRules.check(rows, configs, runMode, continuous, rowProblem)
    readonly property int shownRowCount: continuous ? Math.min(1, rows.length) : rows.length
    // What the three columns share of the width, less the two gaps between
    // them: so the rows stay within the dialog.
    readonly property real columnRoom: availableWidth - 2 * columnGap
    readonly property real columnGap: 8

    signal startRequested(var assignments)
    signal closedWithoutStart()
    // The vehicle-under-test configuration is wanted over this dialog.
    signal configurationRequested()

    function rowProblem(row) {
        return workspaceController ? workspaceController.liveSimulationEgoAssignmentRowProblem(row) : ""
    }

    // The controller's rows with the defaults of what they leave out.
    function openWith(items, mode, isContinuous) {
        var copied = []
        for (var i = 0; i < items.length; ++i) {
            var item = items[i]
            copied.push({
                fragmentSceneId: item.fragmentSceneId !== undefined ? item.fragmentSceneId : 0,
                fragmentSceneName: item.fragmentSceneName || "未命名片段",
                routingId: item.routingId !== undefined ? item.routingId : 0,
                routingName: item.routingName || "未命名主车路径",
                externalEgoId: item.externalEgoId !== undefined ? item.externalEgoId : 0
            })
        }
        runMode = mode
        continuous = isContinuous
        rows = copied
        starting = false
        open()
    }

    function choose(rowIndex, egoId) {
        var changed = rows.slice()
        for (var i = 0; i < changed.length; ++i) {
            if (continuous || i === rowIndex)
                changed[i] = Object.assign({}, changed[i], { externalEgoId: egoId })
        }
        rows = changed
    }

    function start() {
        starting = true
        close()
        startRequested(rows)
    }

    title: "被测车辆选择"
    modal: true
    resizable: false
    anchors.centerIn: parent
    width: Math.min(640, pageWidth - 48)
    standardButtons: Dialog.NoButton
    onClosed: if (!starting) closedWithoutStart()

    Connections {
        target: dialog.workspaceController
        function onSimulationBusyChanged() {
            if (dialog.workspaceController.simulationBusy)
                dialog.close()
        }
        function onSimulationStateChanged() {
            if (dialog.workspaceController.simulationState !== AutoStateWords.simIdle)
                dialog.close()
        }
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: dialog.columnGap

            Repeater {
                model: [{ text: "主车路径", width: 0.38 }, { text: "被测车辆配置", width: 0.42 },
                        { text: "状态", width: 0.2 }]

                Text {
                    Layout.preferredWidth: dialog.columnRoom * modelData.width
                    text: modelData.text
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                    color: AutoTheme.secondaryText
                }
            }
        }

        ListView {
            id: rowList

            objectName: "startDialogRows"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(300, contentHeight)
            clip: true
            spacing: 6
            // A count, not the rows: a choice changes the rows, and the row
            // being chosen in keeps its box and the keyboard focus.
            model: dialog.shownRowCount
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                id: rowItem

                readonly property int rowIndex: index
                readonly property var row: dialog.rows[rowIndex] || {}
                readonly property var offered: StartRules.offered(dialog.configs, dialog.rows, rowIndex,
                                                                  dialog.runMode, dialog.continuous)
                readonly property var chosen: StartRules.configById(dialog.configs, row.externalEgoId)
                readonly property var state: StartRules.stateOf(chosen, dialog.runMode)

                width: rowList.width
                spacing: dialog.columnGap

                Text {
                    Layout.preferredWidth: dialog.columnRoom * 0.38
                    text: dialog.continuous ? "连续式场景主车" : rowItem.row.routingName
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: AutoTheme.primaryText
                    elide: Text.ElideRight
                }

                AutoComboBox {
                    objectName: "startDialogChoice_" + rowItem.rowIndex
                    Layout.preferredWidth: dialog.columnRoom * 0.42
                    model: rowItem.offered
                    textRole: "name"
                    valueRole: "id"
                    enabled: rowItem.offered.length > 0
                    displayText: rowItem.chosen ? rowItem.chosen.name : "请选择被测车辆"
                    // Follows the row through every new list of offers.
                    currentIndex: StartRules.indexOfConfig(rowItem.offered, rowItem.row.externalEgoId)
                    // `picked` is the entry's place in the list; the row is this delegate's.
                    onActivated: function(picked) {
                        dialog.choose(rowItem.rowIndex, StartRules.idOf(rowItem.offered[picked]))
                    }
                }

                Text {
                    objectName: "startDialogState_" + rowItem.rowIndex
                    Layout.preferredWidth: dialog.columnRoom * 0.2
                    text: rowItem.state.text
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 12
                    color: rowItem.state.kind === "occupied" ? AutoTheme.warningOrange
                         : rowItem.state.kind === "ok" ? AutoTheme.successGreen
                         : dialog.runMode === "live" ? AutoTheme.warningOrange : AutoTheme.dangerRed
                }
            }
        }

        Text {
            objectName: "startDialogStatus"
            Layout.fillWidth: true
            text: dialog.status.text
            textFormat: Text.PlainText
            font.family: AutoTheme.fontFamily
            font.pixelSize: 12
            color: dialog.status.ready ? AutoTheme.successGreen : AutoTheme.warningOrange
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AutoActionButton {
                objectName: "startDialogConfigButton"
                Layout.preferredWidth: Math.max(110, implicitWidth)
                text: "被测车辆配置"
                enabled: !!dialog.workspaceController
                onClicked: dialog.configurationRequested()
            }

            Item {
                Layout.fillWidth: true
            }

            AutoActionButton {
                objectName: "startDialogCancelButton"
                Layout.preferredWidth: Math.max(88, implicitWidth)
                text: "取消"
                onClicked: dialog.close()
            }

            AutoActionButton {
                objectName: "startDialogStartButton"
                Layout.preferredWidth: Math.max(88, implicitWidth)
                primary: true
                text: "开始仿真"
                enabled: dialog.status.ready && !!dialog.workspaceController
                         && !dialog.workspaceController.simulationBusy
                onClicked: dialog.start()
            }
        }
    }
}
