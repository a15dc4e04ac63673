import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoTrafficFlow.js" as Flow

// "车型组成编辑": the compositions the flow dialog's participant may use,
// each a name and vehicle types with relative proportions. Compositions
// belong to the project: each save or removal goes to the host at once.
AutoDialog {
    id: editor

    property QtObject flowDialog
    property QtObject workspaceController
    property real pageWidth: 1200
    property real pageHeight: 800
    // The composition being edited: code 0 when none is selected.
    property int selectedCode: 0
    property string editedName: ""
    property var editedDetails: []
    property int selectedDetail: -1
    property bool deletionArmed: false
    readonly property var participant: flowDialog ? flowDialog.participant : null
    readonly property string participantKind: participant ? String(participant.participantKind || "") : ""
    readonly property var compositions: flowDialog ? flowDialog.compositions : []
    readonly property var vehicleTypes: participant ? (participant.availableVehicleTypes || []) : []
    readonly property bool editLocked: !workspaceController || workspaceController.sceneEditLocked
    readonly property var edited: ({ code: selectedCode, name: editedName, details: editedDetails })
    readonly property string problem: selectedCode > 0 ? Flow.compositionProblem(edited, compositions) : "请选择车型组成"

    function openEditor() {
        var list = compositions
        if (list.length > 0)
            select(list[0])
        else
            clearSelection()
        open()
    }

    function clearSelection() {
        selectedCode = 0
        editedName = ""
        editedDetails = []
        selectedDetail = -1
        deletionArmed = false
    }

    function select(composition) {
        selectedCode = Number(composition.code)
        editedName = String(composition.name || "")
        var details = []
        for (var i = 0; i < (composition.details || []).length; ++i)
            details.push({ vehicleTypeCode: Number(composition.details[i].vehicleTypeCode),
                           proportion: Number(composition.details[i].proportion) })
        editedDetails = details
        selectedDetail = details.length > 0 ? 0 : -1
        deletionArmed = false
        disarmTimer.stop()
    }

    function compositionByCode(code) {
        for (var i = 0; i < compositions.length; ++i) {
            if (Number(compositions[i].code) === code)
                return compositions[i]
        }
        return null
    }

    function typeName(code) {
        for (var i = 0; i < vehicleTypes.length; ++i) {
            if (Number(vehicleTypes[i].code) === Number(code))
                return vehicleTypes[i].name
        }
        return ""
    }

    function saveSelected() {
        if (problem !== "")
            return false
        return workspaceController.requestEditCommand("vehicleComposition.save", {
            code: selectedCode, name: editedName.trim(), participantKind: participantKind,
            details: editedDetails.map(function(d) {
                return { vehicleTypeCode: Number(d.vehicleTypeCode), proportion: Number(d.proportion) }
            })
        })
    }

    function createComposition() {
        if (vehicleTypes.length === 0)
            return
        if (selectedCode > 0 && !saveSelected())
            return
        var name = Flow.newCompositionName(compositions)
        if (!workspaceController.requestEditCommand("vehicleComposition.save", {
                code: 0, name: name, participantKind: participantKind,
                details: [{ vehicleTypeCode: Number(vehicleTypes[0].code), proportion: 1 }] }))
            return
        Qt.callLater(function() {
            var list = editor.compositions
            for (var i = list.length - 1; i >= 0; --i) {
                if (Flow.sameName(list[i].name, name)) {
                    editor.select(list[i])
                    nameField.forceActiveFocus()
                    nameField.selectAll()
                    return
                }
            }
        })
    }

    function removeSelected() {
        if (!deletionArmed) {
            deletionArmed = true
            disarmTimer.restart()
            return
        }
        deletionArmed = false
        disarmTimer.stop()
        if (!workspaceController.requestEditCommand("vehicleComposition.remove",
                                                    { code: selectedCode, participantKind: participantKind }))
            return
        Qt.callLater(function() {
            if (editor.compositions.length > 0)
                editor.select(editor.compositions[0])
            else {
                editor.clearSelection()
                editor.createComposition()
            }
        })
    }

    function appendDetail() {
        for (var i = 0; i < vehicleTypes.length; ++i) {
            var code = Number(vehicleTypes[i].code)
            if (!editedDetails.some(function(d) { return Number(d.vehicleTypeCode) === code })) {
                editedDetails = editedDetails.concat([{ vehicleTypeCode: code, proportion: 1 }])
                selectedDetail = editedDetails.length - 1
                return
            }
        }
    }

    function removeDetail() {
        if (selectedDetail < 0 || editedDetails.length <= 1)
            return
        var details = editedDetails.slice()
        details.splice(selectedDetail, 1)
        editedDetails = details
        selectedDetail = Math.min(selectedDetail, details.length - 1)
    }

    function setDetail(index, name, value) {
        var details = editedDetails.slice()
        details[index] = Object.assign({}, details[index])
        details[index][name] = value
        editedDetails = details
    }

    title: "车型组成编辑"
    modal: true
    anchors.centerIn: parent
    width: Math.min(800, pageWidth - 48)
    height: Math.min(560, pageHeight - 48)
    standardButtons: Dialog.NoButton

    Timer {
        id: disarmTimer

        interval: 3000
        onTriggered: editor.deletionArmed = false
    }

    component Caption: Text {
        font.family: AutoTheme.fontFamily
        font.pixelSize: 12
        color: AutoTheme.secondaryText
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 16

            ColumnLayout {
                Layout.preferredWidth: 300
                Layout.fillHeight: true
                spacing: 6

                Caption { text: "车型组成列表"; font.bold: true }
                RowLayout {
                    Caption { Layout.preferredWidth: 100; text: "车型组成编号" }
                    Caption { text: "车型组成名称" }
                }
                ListView {
                    objectName: "compositionList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: editor.compositions
                    delegate: Rectangle {
                        width: ListView.view.width
                        height: 30
                        color: Number(modelData.code) === editor.selectedCode ? AutoTheme.panelRaised : "transparent"
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 6
                            spacing: 8
                            Caption { width: 94; text: String(modelData.code) }
                            Caption {
                                text: Number(modelData.code) === editor.selectedCode ? editor.editedName
                                      : (String(modelData.name || "") || "未命名车型组成")
                                color: AutoTheme.primaryText
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: editor.select(modelData)
                        }
                    }
                }
                RowLayout {
                    AutoActionButton {
                        objectName: "addCompositionButton"
                        text: "添加"
                        enabled: !editor.editLocked
                        onClicked: editor.createComposition()
                    }
                    AutoActionButton {
                        objectName: "removeCompositionButton"
                        text: editor.deletionArmed ? "确认删除" : "删除"
                        danger: editor.deletionArmed
                        enabled: !editor.editLocked && editor.selectedCode > 0
                        onClicked: editor.removeSelected()
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 8

                Caption {
                    text: editor.participantKind === "nonmotor" ? "非机动车车型组成" : "机动车车型组成"
                    font.bold: true
                }
                RowLayout {
                    Caption { text: "编号" }
                    Caption { text: editor.selectedCode > 0 ? String(editor.selectedCode) : "-"; color: AutoTheme.primaryText }
                }
                RowLayout {
                    Caption { text: "名称" }
                    AutoTextField {
                        id: nameField

                        objectName: "compositionNameField"
                        Layout.fillWidth: true
                        placeholderText: "请输入车型组成名称"
                        text: editor.editedName
                        onTextEdited: editor.editedName = text
                    }
                }
                RowLayout {
                    Caption { Layout.preferredWidth: 90; text: "车型组成编码" }
                    Caption { Layout.preferredWidth: 150; text: "车型名称" }
                    Caption { text: "相对比例" }
                }
                ListView {
                    id: detailList

                    objectName: "detailList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 4
                    model: editor.editedDetails
                    delegate: RowLayout {
                        id: detailRow

                        readonly property int rowIndex: index

                        width: detailList.width
                        Caption { Layout.preferredWidth: 90; text: String(editor.selectedCode) }
                        AutoComboBox {
                            Layout.preferredWidth: 150
                            model: editor.vehicleTypes.map(function(t) { return t.name })
                            currentIndex: {
                                for (var i = 0; i < editor.vehicleTypes.length; ++i) {
                                    if (Number(editor.vehicleTypes[i].code) === Number(modelData.vehicleTypeCode))
                                        return i
                                }
                                return -1
                            }
                            onActivated: editor.setDetail(detailRow.rowIndex, "vehicleTypeCode",
                                                          Number(editor.vehicleTypes[index].code))
                        }
                        AutoTextField {
                            objectName: "proportionField_" + detailRow.rowIndex
                            Layout.preferredWidth: 90
                            text: String(modelData.proportion)
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEditingFinished: editor.setDetail(detailRow.rowIndex, "proportion", Number(text))
                            onActiveFocusChanged: {
                                if (activeFocus)
                                    editor.selectedDetail = detailRow.rowIndex
                            }
                        }
                    }
                }
                RowLayout {
                    AutoActionButton {
                        text: "添加"
                        enabled: editor.selectedCode > 0 && editor.editedDetails.length < editor.vehicleTypes.length
                        onClicked: editor.appendDetail()
                    }
                    AutoActionButton {
                        text: "删除"
                        enabled: editor.selectedDetail >= 0 && editor.editedDetails.length > 1
                        onClicked: editor.removeDetail()
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            Caption { text: editor.selectedCode > 0 ? editor.problem : ""; color: AutoTheme.warningOrange }
            AutoActionButton {
                Layout.preferredWidth: 88
                text: "取消"
                onClicked: editor.close()
            }
            AutoActionButton {
                objectName: "saveCompositionButton"
                Layout.preferredWidth: 88
                primary: true
                text: "确定"
                enabled: editor.problem === "" && editor.workspaceController !== null && !editor.editLocked
                onClicked: {
                    if (editor.saveSelected())
                        editor.close()
                }
            }
        }
    }
}
