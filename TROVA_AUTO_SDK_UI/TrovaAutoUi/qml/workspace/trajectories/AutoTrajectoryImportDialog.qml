import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoTrajectoryImport.js" as Import

// The four steps of importing recorded trajectories into the open fragment
// draft: the CSV file (its header read here), which column holds each
// value, the corrections of place, time and heading, and the host's preview
// with an execution mode per trajectory. Only a preview of the current
// settings can be imported. Why the host refused a preview or an import
// stays in the dialog's status line.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    property var fragmentSceneId: 0
    property string participantKind: "mixed"
    property string stepKey: "upload"
    property string sourceFilePath: ""
    property string headingConvention: "y_axis_clockwise"
    property bool csvInspectionReady: false
    property string csvInspectionMessage: ""
    property var csvColumns: []
    property bool resultReady: false
    property var trajectoryModes: ({})
    property var fieldMap: Import.defaultFieldMap()
    property string offsetXText: "0.00"
    property string offsetYText: "0.00"
    property string timeOffsetText: "0.00"

    // The page's tab to show after a successful import.
    signal imported(string participantTab)

    readonly property bool fileReady: sourceFilePath !== "" && csvInspectionReady
    readonly property bool mappingReady: fileReady && Import.requiredMapped(csvColumns, fieldMap)
    readonly property bool alignReady: mappingReady && Import.acceptableNumber(offsetXText)
                                       && Import.acceptableNumber(offsetYText)
                                       && Import.acceptableNumber(timeOffsetText)
    // The rows of the summary's preview, kept by the controller: they count
    // only when they answer this wizard's kind.
    readonly property QtObject previewRows: workspaceController ? workspaceController.trajectoryPreviewRows : null
    readonly property bool previewOwn: !!previewRows && previewRows.participantKind === participantKind
    readonly property int resultCount: resultReady && previewOwn ? previewRows.count : 0
    readonly property int stepIndex: ["upload", "mapping", "align", "confirm"].indexOf(stepKey)
    // While the host reads the file for a preview or import.
    readonly property var readProgress: workspaceController ? workspaceController.trajectoryReadProgress : ({})
    readonly property bool reading: readProgress.reading === true

    function openForParticipant(kind) {
        participantKind = kind
        stepKey = "upload"
        sourceFilePath = ""
        headingConvention = "y_axis_clockwise"
        csvInspectionReady = false
        csvInspectionMessage = ""
        csvColumns = []
        resultReady = false
        trajectoryModes = ({})
        fieldMap = Import.defaultFieldMap()
        offsetXText = "0.00"
        offsetYText = "0.00"
        timeOffsetText = "0.00"
        status.clear()
        open()
    }

    function stepAvailable(key) {
        switch (key) {
        case "upload": return true
        case "mapping": return fileReady
        case "align": return mappingReady
        case "confirm": return alignReady
        }
        return false
    }


    // A written or failed sample says so here; a cancelled one says nothing.
    Connections {
        target: dialog.workspaceController
        function onExternalTrajectorySampleReported() { status.showFrom(dialog.workspaceController) }
    }

    function chooseFile() {
        var path = workspaceController.chooseExternalTrajectoryFile()
        if (path === "")
            return
        status.clear()
        sourceFilePath = path
        var inspection = workspaceController.inspectExternalTrajectoryCsv(path)
        csvInspectionReady = inspection.valid === true
        csvInspectionMessage = inspection.message || ""
        csvColumns = inspection.columns || []
        trajectoryModes = ({})
        resultReady = false
    }

    function setMapping(key, name) {
        var map = Object.assign({}, fieldMap)
        map[key] = name
        fieldMap = map
        resultReady = false
    }

    function importState() {
        return { fragmentSceneId: fragmentSceneId, participantKind: participantKind, sourceFilePath: sourceFilePath,
                 fieldMap: fieldMap, timeOffset: timeOffsetText, offsetX: offsetXText, offsetY: offsetYText,
                 headingConvention: headingConvention }
    }

    // A row of the result table as a map: key, participantType, typeLabel,
    // objectId, pointCount, length, startTime, endTime, executionMode.
    function resultRow(index) {
        return index >= 0 && index < resultCount ? previewRows.row(index) : ({})
    }

    function requestPreview() {
        resultReady = false
        trajectoryModes = ({})
        if (workspaceController.requestTrajectoryCommand("trajectory.preview", Import.payload(importState()))) {
            status.clear()
            resultReady = true
            stepKey = "confirm"
        } else {
            status.showFrom(workspaceController)
        }
    }

    function showStep(key) {
        if (!stepAvailable(key))
            return
        if (key === "confirm" && !resultReady)
            requestPreview()
        else
            stepKey = key
    }

    function setMode(index, mode) {
        var row = resultRow(index)
        if (row.key === undefined)
            return
        var modes = Object.assign({}, trajectoryModes)
        modes[row.key] = mode
        trajectoryModes = modes
        previewRows.setMode(index, mode)
    }

    function confirmImport() {
        if (resultCount === 0)
            return
        var tab = Import.tabAfterImport({ motorObjectCount: previewRows.motorObjectCount,
                                          nonMotorObjectCount: previewRows.nonMotorObjectCount })
        if (!workspaceController.requestTrajectoryCommand("trajectory.import", Import.payload(importState()))) {
            status.showFrom(workspaceController)
            resultReady = false
            stepKey = "align"
            return
        }
        imported(tab)
        close()
    }

    function next() {
        switch (stepKey) {
        case "upload": stepKey = "mapping"; break
        case "mapping": stepKey = "align"; break
        case "align": requestPreview(); break
        case "confirm": confirmImport(); break
        }
    }

    readonly property bool nextEnabled: {
        switch (stepKey) {
        case "upload": return fileReady
        case "mapping": return mappingReady
        case "align": return alignReady
        case "confirm": return resultCount > 0
        }
        return false
    }

    title: "导入外部轨迹"
    modal: true
    anchors.centerIn: parent
    padding: 16
    width: Math.min(780, pageWidth - 48)
    height: Math.min(650, pageHeight * 0.88)
    standardButtons: Dialog.NoButton

    component Caption: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: AutoTheme.primaryText
    }
    component Hint: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.secondaryText
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            objectName: "stepBar"
            Layout.fillWidth: true
            spacing: 6

            Repeater {
                model: Import.steps

                delegate: Rectangle {
                    readonly property bool current: dialog.stepKey === modelData.key
                    readonly property bool available: dialog.stepAvailable(modelData.key)

                    objectName: "step_" + modelData.key
                    Layout.fillWidth: true
                    implicitHeight: 48
                    radius: 6
                    color: current ? AutoTheme.panelRaised : AutoTheme.panelDeep
                    border.width: current ? 2 : 1
                    border.color: current ? AutoTheme.actionBlue : AutoTheme.panelBorder
                    opacity: available ? 1 : 0.5

                    Column {
                        anchors.centerIn: parent
                        Text {
                            text: modelData.title
                            font.family: AutoTheme.fontFamily
                            font.bold: true
                            color: AutoTheme.primaryText
                        }
                        Text {
                            text: modelData.subtitle
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 11
                            color: AutoTheme.secondaryText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.available
                        onClicked: dialog.showStep(modelData.key)
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: Math.max(0, dialog.stepIndex)

            // Upload.
            ColumnLayout {
                spacing: 10
                RowLayout {
                    spacing: 8
                    AutoActionButton {
                        objectName: "chooseCsvButton"
                        primary: true
                        text: dialog.sourceFilePath === "" ? "选择 CSV" : "重新选择"
                        onClicked: dialog.chooseFile()
                    }
                    AutoActionButton {
                        objectName: "downloadSampleButton"
                        text: "下载样例数据"
                        onClicked: dialog.workspaceController.saveExternalTrajectorySample()
                    }
                }
                Text {
                    objectName: "chosenFileName"
                    text: dialog.sourceFilePath === "" ? "尚未选择 CSV 文件" : Import.fileNameOf(dialog.sourceFilePath)
                    font.family: AutoTheme.fontFamily
                    color: AutoTheme.primaryText
                }
                Text {
                    objectName: "inspectionMessage"
                    visible: text !== ""
                    text: dialog.csvInspectionMessage
                    font.family: AutoTheme.fontFamily
                    color: dialog.csvInspectionReady ? AutoTheme.successGreen : AutoTheme.dangerRed
                }
                Hint {
                    Layout.fillWidth: true
                    visible: dialog.csvColumns.length > 0
                    text: "CSV 字段：" + dialog.csvColumns.join("、")
                }
                Item { Layout.fillHeight: true }
            }

            // Mapping.
            ScrollView {
                clip: true
                ColumnLayout {
                    width: dialog.availableWidth - 8
                    spacing: 6
                    Repeater {
                        model: Import.fields

                        delegate: ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Caption {
                                visible: index === 0 || index === 4
                                text: index === 0 ? "必填字段" : "可选字段"
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Text {
                                    Layout.preferredWidth: 150
                                    text: modelData.label + (modelData.help ? " ?" : "")
                                    font.family: AutoTheme.fontFamily
                                    color: AutoTheme.primaryText
                                    ToolTip.visible: modelData.help !== undefined && helpHover.hovered
                                    ToolTip.text: modelData.help || ""
                                    HoverHandler { id: helpHover }
                                }
                                AutoTextField {
                                    objectName: "mapping_" + modelData.key
                                    Layout.fillWidth: true
                                    text: dialog.fieldMap[modelData.key] || ""
                                    onTextEdited: dialog.setMapping(modelData.key, text)
                                }
                                Text {
                                    objectName: "mark_" + modelData.key
                                    Layout.preferredWidth: 20
                                    text: Import.mappingMark(dialog.csvColumns, dialog.fieldMap[modelData.key])
                                    font.family: AutoTheme.fontFamily
                                    color: text === "✓" ? AutoTheme.successGreen
                                                        : text === "×" ? AutoTheme.dangerRed : AutoTheme.secondaryText
                                }
                            }
                            Hint {
                                objectName: "rule_" + modelData.key
                                Layout.fillWidth: true
                                visible: modelData.showHelp === true
                                text: modelData.help || ""
                            }
                        }
                    }
                }
            }

            // Correction.
            ColumnLayout {
                spacing: 10
                GridLayout {
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 8
                    Text { text: "横坐标偏移（m）"; font.family: AutoTheme.fontFamily; color: AutoTheme.primaryText }
                    AutoTextField {
                        objectName: "offsetXField"
                        text: dialog.offsetXText
                        validator: RegularExpressionValidator { regularExpression: /-?\d*(\.\d{0,2})?/ }
                        onTextEdited: { dialog.offsetXText = text; dialog.resultReady = false }
                        onEditingFinished: if (Import.acceptableNumber(text)) dialog.offsetXText = Number(text).toFixed(2)
                    }
                    Text { text: "纵坐标偏移（m）"; font.family: AutoTheme.fontFamily; color: AutoTheme.primaryText }
                    AutoTextField {
                        objectName: "offsetYField"
                        text: dialog.offsetYText
                        validator: RegularExpressionValidator { regularExpression: /-?\d*(\.\d{0,2})?/ }
                        onTextEdited: { dialog.offsetYText = text; dialog.resultReady = false }
                        onEditingFinished: if (Import.acceptableNumber(text)) dialog.offsetYText = Number(text).toFixed(2)
                    }
                    Text { text: "时间偏移（s）"; font.family: AutoTheme.fontFamily; color: AutoTheme.primaryText }
                    AutoTextField {
                        objectName: "timeOffsetField"
                        text: dialog.timeOffsetText
                        validator: RegularExpressionValidator { regularExpression: /-?\d*(\.\d{0,2})?/ }
                        onTextEdited: { dialog.timeOffsetText = text; dialog.resultReady = false }
                        onEditingFinished: if (Import.acceptableNumber(text)) dialog.timeOffsetText = Number(text).toFixed(2)
                    }
                    Text { text: "航向角约定"; font.family: AutoTheme.fontFamily; color: AutoTheme.primaryText }
                    AutoComboBox {
                        objectName: "headingConventionChoice"
                        Layout.preferredWidth: 260
                        model: Import.headingConventions.map(function(c) { return c.label })
                        currentIndex: Import.headingConventions.map(function(c) { return c.value })
                                      .indexOf(dialog.headingConvention)
                        onActivated: {
                            dialog.headingConvention = Import.headingConventions[index].value
                            dialog.resultReady = false
                        }
                    }
                }
                Hint { objectName: "axesNote"; Layout.fillWidth: true; text: Import.axesText }
                Caption { text: "数据容错说明" }
                Hint { Layout.fillWidth: true; text: Import.toleranceText }
                Item { Layout.fillHeight: true }
            }

            // Confirmation.
            ColumnLayout {
                spacing: 8
                Caption { objectName: "resultTitle"; text: "轨迹导入结果 " + dialog.resultCount + " 条轨迹" }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: ["类型", "ID", "轨迹点数量", "轨迹长度 (m)", "起始时间 (s)", "结束时间 (s)", "运动模式"]
                        delegate: Text {
                            Layout.preferredWidth: index === 6 ? 220 : 78
                            text: modelData
                            font.family: AutoTheme.fontFamily
                            font.bold: true
                            color: AutoTheme.secondaryText
                        }
                    }
                }
                ListView {
                    id: resultList

                    objectName: "resultList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 4
                    model: dialog.resultCount > 0 ? dialog.previewRows : null
                    delegate: RowLayout {
                        id: resultLine

                        required property int index
                        required property string typeLabel
                        required property string objectId
                        required property int pointCount
                        required property real length
                        required property real startTime
                        required property real endTime
                        required property string executionMode

                        width: resultList.width
                        spacing: 6
                        Repeater {
                            model: [typeLabel, objectId, String(pointCount), length.toFixed(2),
                                    startTime.toFixed(2), endTime.toFixed(2)]
                            delegate: Text {
                                Layout.preferredWidth: 78
                                text: modelData
                                elide: Text.ElideRight
                                font.family: AutoTheme.fontFamily
                                color: AutoTheme.primaryText
                            }
                        }
                        AutoComboBox {
                            objectName: "modeChoice_" + resultLine.index
                            Layout.preferredWidth: 220
                            model: Import.executionModes.map(function(m) { return m.label })
                            currentIndex: resultLine.executionMode === "timestamp_exact" ? 1 : 0
                            onActivated: dialog.setMode(resultLine.index, Import.executionModes[index].value)
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AutoStatusLine {
                id: status

                objectName: "importStatus"
                visible: text !== "" && !dialog.reading
                Layout.fillWidth: true
            }
            Hint {
                objectName: "readProgressText"
                visible: dialog.reading
                wrapMode: Text.NoWrap
                text: "正在读取轨迹文件…"
            }
            ProgressBar {
                objectName: "readProgressBar"
                visible: dialog.reading
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, Number(dialog.readProgress.bytesTotal) || 0)
                value: Number(dialog.readProgress.bytesRead) || 0
            }
            Item { Layout.fillWidth: true; visible: !dialog.reading && !status.visible }
            AutoActionButton {
                objectName: "stopReadingButton"
                visible: dialog.reading
                text: "停止读取"
                onClicked: dialog.workspaceController.cancelTrajectoryRead()
            }
            AutoActionButton {
                objectName: "cancelButton"
                enabled: !dialog.reading
                text: "取消"
                onClicked: dialog.close()
            }
            AutoActionButton {
                objectName: "previousButton"
                visible: dialog.stepIndex > 0
                enabled: !dialog.reading
                text: "上一步"
                onClicked: dialog.stepKey = ["upload", "mapping", "align", "confirm"][dialog.stepIndex - 1]
            }
            AutoActionButton {
                objectName: "nextButton"
                primary: true
                text: dialog.stepKey === "confirm" ? "确认导入" : "下一步"
                enabled: dialog.nextEnabled && !dialog.reading
                onClicked: dialog.next()
            }
        }
    }
}
