import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../components"
import "../../theme"
import "AutoEgoConfiguration.js" as Ego

// "主车配置": the user's vehicles under test, created, copied, edited and
// removed here and kept by the host; the simulator's own vehicles are
// listed read-only. The form is a working copy compared with what the host
// holds; one history transaction spans the whole time the dialog is open.
AutoDialog {
    id: dialog

    property QtObject workspaceController
    property QtObject trovaAutoUiBridge
    property real pageWidth: 1200
    property real pageHeight: 800

    property real editingEgoId: 0
    property real selectedEgoId: 0
    property bool creatingConfig: false
    property string baselineConfiguration: ""
    property string connectionTestResultText: ""
    property string protocolOpenErrorText: ""
    // The form's texts, in the order of the payload.
    property var form: ({})
    onFormChanged: refusalText = ""

    readonly property bool controllerReady: workspaceController !== null
    readonly property var items: controllerReady ? workspaceController.externalEgoItems : []
    readonly property bool builtinSelected: selectedEgoId < 0
    readonly property bool detailActive: selectedEgoId !== 0 || creatingConfig
    readonly property bool runtimeReadOnly: controllerReady && workspaceController.sceneEditLocked
    readonly property bool fieldsEnabled: !builtinSelected && !runtimeReadOnly
    readonly property var selectedItem: itemById(selectedEgoId)
    readonly property bool configurationModified: detailActive && !builtinSelected
                                                  && JSON.stringify(payload()) !== baselineConfiguration
    readonly property bool duplicateEgoName: detailActive && Ego.nameTaken(items, form.name, editingEgoId)
    readonly property bool formValid: nameField.text.trim() !== "" && lengthField.acceptableInput
                                      && widthField.acceptableInput && heightField.acceptableInput
                                      && speedField.acceptableInput && accelerationField.acceptableInput
                                      && decelerationField.acceptableInput && hostField.text.trim() !== ""
                                      && portField.acceptableInput && timeoutField.acceptableInput
                                      && reconnectField.acceptableInput
    readonly property bool saveEnabled: configurationModified && !duplicateEgoName && controllerReady
                                        && !runtimeReadOnly && formValid
    // Why the host refused the last save or removal, until the form changes.
    property string refusalText: ""
    readonly property string footerText: runtimeReadOnly ? "仿真运行中，仅可查看配置"
                                         : refusalText !== "" ? refusalText
                                         : !detailActive ? "未选择配置"
                                         : duplicateEgoName ? "名称与已有被测车辆重复，请修改后保存"
                                         : creatingConfig ? "新增配置尚未保存"
                                         : configurationModified ? "当前配置已修改，尚未保存" : "当前配置未修改"
    readonly property color footerColor: runtimeReadOnly ? AutoTheme.mutedText
                                         : refusalText !== "" || duplicateEgoName ? AutoTheme.dangerRed
                                         : !detailActive ? AutoTheme.mutedText
                                         : configurationModified ? AutoTheme.warningOrange : AutoTheme.successGreen

    title: "主车配置"
    modal: true
    anchors.centerIn: parent
    width: Math.min(860, pageWidth - 48)
    height: Math.min(630, pageHeight - 48)

    function itemById(id) {
        for (var i = 0; i < items.length; ++i) {
            if (Number(items[i].id) === Number(id))
                return items[i]
        }
        return null
    }

    function log(phase, id) {
        if (controllerReady)
            workspaceController.recordEgoConfigurationSelection(id, phase)
    }

    function payload() {
        return {
            id: editingEgoId > 0 ? editingEgoId : 0,
            name: form.name,
            lengthMeters: Number(form.lengthMeters), widthMeters: Number(form.widthMeters),
            heightMeters: Number(form.heightMeters), maxSpeedKmh: Number(form.maxSpeedKmh),
            maxAcceleration: Number(form.maxAcceleration), maxDeceleration: Math.abs(Number(form.maxDeceleration)),
            remoteHost: form.remoteHost,
            // A missing port stays missing: the host refuses it, never takes 0.
            remotePort: form.remotePort === "" ? null : Number(form.remotePort),
            controlTimeoutMs: Number(form.controlTimeoutMs), reconnectIntervalMs: Number(form.reconnectIntervalMs)
        }
    }

    function fill(values) {
        form = values
        nameField.text = values.name
        lengthField.text = values.lengthMeters
        widthField.text = values.widthMeters
        heightField.text = values.heightMeters
        speedField.text = values.maxSpeedKmh
        accelerationField.text = values.maxAcceleration
        decelerationField.text = values.maxDeceleration
        hostField.text = values.remoteHost
        portField.text = values.remotePort
        timeoutField.text = values.controlTimeoutMs
        reconnectField.text = values.reconnectIntervalMs
    }

    function valuesOf(item, name) {
        var keys = ["lengthMeters", "widthMeters", "heightMeters", "maxSpeedKmh", "maxAcceleration",
                    "maxDeceleration", "remoteHost", "remotePort", "controlTimeoutMs", "reconnectIntervalMs"]
        var values = { name: name }
        for (var i = 0; i < keys.length; ++i)
            values[keys[i]] = String(Ego.fieldValue(item, keys[i]))
        return values
    }

    function clearSelection(phase, force) {
        var logged = force || editingEgoId !== 0 || creatingConfig
        editingEgoId = 0
        selectedEgoId = 0
        creatingConfig = false
        baselineConfiguration = ""
        connectionTestResultText = ""
        protocolOpenErrorText = ""
        refusalText = ""
        testTimer.stop()
        protocolTimer.stop()
        if (logged)
            log(phase, 0)
    }

    function loadItem(item, phase) {
        if (!item || Number(item.id) === 0) {
            clearSelection("invalid-selection", true)
            return
        }
        editingEgoId = Number(item.id)
        selectedEgoId = Number(item.id)
        creatingConfig = false
        connectionTestResultText = ""
        fill(valuesOf(item, String(item.name || "")))
        baselineConfiguration = JSON.stringify(payload())
        log(phase, editingEgoId)
    }

    function beginCreate() {
        if (runtimeReadOnly)
            return
        editingEgoId = 0
        selectedEgoId = 0
        creatingConfig = true
        baselineConfiguration = ""
        var values = valuesOf(null, Ego.nextFreeName(items))
        values.remotePort = String(Ego.nextFreePort(items))
        fill(values)
        log("begin-create", 0)
        cardList.positionViewAtEnd()
        nameField.field.forceActiveFocus()
        nameField.field.selectAll()
    }

    function beginCopy(item) {
        if (runtimeReadOnly)
            return
        var values = valuesOf(item, Ego.copyName(item.name, items))
        values.remotePort = String(Ego.nextFreePort(items))
        editingEgoId = 0
        selectedEgoId = 0
        creatingConfig = true
        baselineConfiguration = ""
        fill(values)
        log("begin-copy", 0)
        Qt.callLater(save)
        cardList.positionViewAtEnd()
    }

    function save() {
        if (runtimeReadOnly || !controllerReady || !detailActive || !configurationModified || duplicateEgoName)
            return
        var before = {}
        for (var i = 0; i < items.length; ++i)
            before[Number(items[i].id)] = true
        var update = editingEgoId > 0
        if (!workspaceController.requestEditCommand(update ? "externalEgo.update" : "externalEgo.create", payload())) {
            refusalText = workspaceController.lastUserMessage
            return
        }
        if (update) {
            loadItem(itemById(editingEgoId), "update-complete")
            return
        }
        for (var j = 0; j < items.length; ++j) {
            var id = Number(items[j].id)
            if (id > 0 && !before[id]) {
                loadItem(items[j], "create-complete")
                return
            }
        }
        clearSelection("create-refresh-missing", true)
    }

    function discard() {
        if (!configurationModified)
            return
        if (creatingConfig) {
            clearSelection("discard-create", true)
            return
        }
        var item = itemById(editingEgoId)
        if (item)
            loadItem(item, "discard-update")
        else
            clearSelection("discard-missing", true)
    }

    function remove(item) {
        if (Number(item.id) <= 0 || runtimeReadOnly || !controllerReady)
            return
        var removed = Number(item.id)
        if (!workspaceController.requestEditCommand("externalEgo.remove", { id: removed }))
            refusalText = workspaceController.lastUserMessage
        else if (removed === editingEgoId)
            clearSelection("remove-selected", true)
    }

    function testLink() {
        if (!controllerReady || editingEgoId <= 0 || configurationModified)
            return
        if (workspaceController.requestExternalCommunicationCommand("externalCommunication.test",
                                                                    { externalEgoId: editingEgoId })) {
            connectionTestResultText = "正在测试连接…"
            testTimer.interval = Math.max(500, Number(form.controlTimeoutMs) + 500)
            testTimer.restart()
        } else {
            connectionTestResultText = "连接测试未通过，请查看提示。"
            testTimer.stop()
        }
    }

    function openProtocol() {
        protocolOpenErrorText = trovaAutoUiBridge ? trovaAutoUiBridge.openExternalEgoProtocol() : "界面桥接不可用。"
        if (protocolOpenErrorText !== "")
            protocolTimer.restart()
    }

    function testLineText() {
        if (protocolOpenErrorText !== "")
            return protocolOpenErrorText
        if (connectionTestResultText !== "")
            return connectionTestResultText
        if (editingEgoId <= 0)
            return "保存配置后可测试。"
        if (configurationModified)
            return "请先保存当前配置后再测试。"
        return selectedItem && selectedItem.communicationStatusText ? selectedItem.communicationStatusText
                                                                   : "尚未测试连接。"
    }

    function testLineColor() {
        if (protocolOpenErrorText !== "" || connectionTestResultText.indexOf("未通过") >= 0)
            return AutoTheme.dangerRed
        if (connectionTestResultText !== "")
            return AutoTheme.actionBlue
        if (selectedItem && selectedItem.algorithmOnline === true)
            return AutoTheme.successGreen
        if (selectedItem && /error|failed/i.test(String(selectedItem.communicationState || "")))
            return AutoTheme.dangerRed
        return AutoTheme.mutedText
    }

    onOpened: {
        if (controllerReady)
            workspaceController.beginAutoHistoryTransaction("被测车辆配置")
        if (items.length > 0)
            loadItem(items[0], "dialog-open")
        else
            clearSelection("dialog-open", true)
    }
    onClosed: {
        if (controllerReady)
            workspaceController.endAutoHistoryTransaction()
    }

    Connections {
        target: dialog.workspaceController
        function onWorkspaceSnapshotChanged() {
            if (dialog.visible && dialog.editingEgoId > 0 && !dialog.itemById(dialog.editingEgoId))
                dialog.clearSelection("snapshot-selection-missing", true)
        }
    }

    Timer { id: testTimer; onTriggered: dialog.connectionTestResultText = "" }
    Timer { id: protocolTimer; interval: 5000; onTriggered: dialog.protocolOpenErrorText = "" }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            ColumnLayout {
                Layout.preferredWidth: 270
                Layout.maximumWidth: 270
                Layout.fillWidth: false
                Layout.fillHeight: true
                spacing: 8

                Text {
                    text: "车辆配置"
                    font.family: AutoTheme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: AutoTheme.primaryText
                }

                ListView {
                    id: cardList
                    objectName: "egoCardList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 6
                    model: dialog.creatingConfig ? dialog.items.concat([{ id: 0, name: dialog.form.name, isNew: true }])
                                                 : dialog.items
                    delegate: AutoEgoConfigCard {
                        width: cardList.width
                        entry: modelData
                        selected: isNew ? dialog.creatingConfig : Number(modelData.id) === dialog.selectedEgoId
                        formModified: dialog.configurationModified
                        editable: dialog.controllerReady && !dialog.runtimeReadOnly
                        onPicked: dialog.loadItem(modelData, "card-click")
                        onCopyAsked: dialog.beginCopy(modelData)
                        onRemoveAsked: isNew ? dialog.clearSelection("discard-create", true) : dialog.remove(modelData)
                    }
                }

                AutoActionButton {
                    objectName: "egoNewButton"
                    Layout.fillWidth: true
                    text: "新建配置"
                    enabled: dialog.controllerReady && !dialog.runtimeReadOnly && !dialog.creatingConfig
                             && !dialog.configurationModified
                    onClicked: dialog.beginCreate()
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: detail.implicitHeight
                visible: dialog.detailActive

                ColumnLayout {
                    id: detail
                    width: parent.width
                    spacing: 10

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 56
                        radius: AutoTheme.smallRadius
                        color: AutoTheme.panelGlassMuted
                        Column {
                            anchors.fill: parent
                            anchors.margins: 8
                            spacing: 4
                            Text {
                                text: dialog.builtinSelected ? "内置车辆" : "外接车辆"
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                                color: AutoTheme.primaryText
                            }
                            Text {
                                objectName: "egoSourceText"
                                text: Ego.sourceText(dialog.selectedItem || { id: 0 })
                                font.family: AutoTheme.fontFamily
                                font.pixelSize: 12
                                color: AutoTheme.secondaryText
                            }
                        }
                    }

                    Text { text: "基本信息"; font.family: AutoTheme.fontFamily; font.bold: true; color: AutoTheme.primaryText }
                    AutoEgoFormField {
                        id: nameField
                        objectName: "egoNameField"
                        label: "名称"
                        enabled: dialog.fieldsEnabled
                        placeholder: "请输入被测车辆名称"
                        onEdited: dialog.form = Object.assign({}, dialog.form, { name: text })
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        enabled: dialog.fieldsEnabled
                        columns: 3
                        columnSpacing: 10
                        AutoEgoFormField {
                            id: lengthField
                            label: "长度 (m)"; placeholder: "请输入长度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { lengthMeters: text })
                        }
                        AutoEgoFormField {
                            id: widthField
                            label: "宽度 (m)"; placeholder: "请输入宽度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { widthMeters: text })
                        }
                        AutoEgoFormField {
                            id: heightField
                            label: "高度 (m)"; placeholder: "请输入高度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { heightMeters: text })
                        }
                        AutoEgoFormField {
                            id: speedField
                            objectName: "egoSpeedField"
                            label: "最大速度 (km/h)"; placeholder: "请输入最大速度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { maxSpeedKmh: text })
                        }
                        AutoEgoFormField {
                            id: accelerationField
                            label: "最大加速度 (m/s²)"; placeholder: "请输入最大加速度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { maxAcceleration: text })
                        }
                        AutoEgoFormField {
                            id: decelerationField
                            label: "最大减速度 (m/s²)"; placeholder: "请输入最大减速度"
                            validator: DoubleValidator { bottom: 0.01; notation: DoubleValidator.StandardNotation }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { maxDeceleration: text })
                        }
                    }

                    Text {
                        visible: !dialog.builtinSelected
                        text: "通信配置"; font.family: AutoTheme.fontFamily; font.bold: true; color: AutoTheme.primaryText
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        visible: !dialog.builtinSelected
                        enabled: dialog.fieldsEnabled
                        columns: 2
                        columnSpacing: 10
                        AutoEgoFormField {
                            id: hostField
                            label: "服务端地址"; placeholder: "请输入服务端地址"
                            onEdited: dialog.form = Object.assign({}, dialog.form, { remoteHost: text })
                        }
                        AutoEgoFormField {
                            id: portField
                            objectName: "egoPortField"
                            label: "端口"; placeholder: "请输入 1—65535"
                            validator: IntValidator { bottom: 1; top: 65535 }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { remotePort: text })
                        }
                        AutoEgoFormField {
                            id: timeoutField
                            label: "控制超时 (ms)"; placeholder: "请输入控制超时"
                            validator: IntValidator { bottom: 100; top: 60000 }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { controlTimeoutMs: text })
                        }
                        AutoEgoFormField {
                            id: reconnectField
                            label: "重连间隔 (ms)"; placeholder: "请输入重连间隔"
                            validator: IntValidator { bottom: 100; top: 60000 }
                            onEdited: dialog.form = Object.assign({}, dialog.form, { reconnectIntervalMs: text })
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: !dialog.builtinSelected
                        spacing: 8
                        AutoActionButton {
                            objectName: "egoTestButton"
                            text: "测试连接"
                            enabled: dialog.controllerReady && dialog.editingEgoId > 0 && !dialog.configurationModified
                            onClicked: dialog.testLink()
                        }
                        Text {
                            objectName: "egoTestLine"
                            Layout.fillWidth: true
                            text: "● " + dialog.testLineText()
                            elide: Text.ElideRight
                            font.family: AutoTheme.fontFamily
                            font.pixelSize: 12
                            color: dialog.testLineColor()
                        }
                        AutoActionButton {
                            text: "查看通信协议"
                            onClicked: dialog.openProtocol()
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "egoFooterText"
                Layout.fillWidth: true
                text: "● " + dialog.footerText
                font.family: AutoTheme.fontFamily
                font.pixelSize: 12
                color: dialog.footerColor
            }
            AutoActionButton {
                text: "放弃更改"
                enabled: dialog.configurationModified
                onClicked: dialog.discard()
            }
            AutoActionButton {
                objectName: "egoSaveButton"
                text: "保存更改"
                primary: true
                enabled: dialog.saveEnabled
                onClicked: dialog.save()
            }
        }
    }
}
